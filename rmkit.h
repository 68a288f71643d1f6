// Everything a program built on the toolkit calls.
#pragma once

#include "app/pager.h"
#include "clock/cmos.h"
#include "clock/timing.h"
#include "console/console.h"
#include "console/screen.h"
#include "convert/decimal.h"
#include "convert/parse.h"
#include "data/data_block.h"
#include "diag/dump.h"
#include "diag/flags.h"
#include "diag/hex.h"
#include "diag/quoted.h"
#include "platform/port.h"
