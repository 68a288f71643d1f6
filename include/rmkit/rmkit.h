// Everything a program built on the toolkit calls.
#pragma once

#include <rmkit/clock/cmos.h>
#include <rmkit/clock/timing.h>
#include <rmkit/console/command_line.h>
#include <rmkit/console/console.h>
#include <rmkit/console/screen.h>
#include <rmkit/console/text_lines.h>
#include <rmkit/convert/binary.h>
#include <rmkit/convert/case.h>
#include <rmkit/convert/decimal.h>
#include <rmkit/convert/parse.h>
#include <rmkit/data/data_block.h>
#include <rmkit/diag/dump.h>
#include <rmkit/diag/flags.h>
#include <rmkit/diag/hex.h>
#include <rmkit/diag/quoted.h>
#include <rmkit/files/dos_names.h>
#include <rmkit/files/files.h>
#include <rmkit/platform/port.h>
