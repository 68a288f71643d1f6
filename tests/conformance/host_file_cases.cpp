// The file cases on the host, drive C as RMKIT_DRIVE_C says.
#include <rmkit/platform/host/host_main.h>
#include "conformance/file_drive.h"

int main() { rmkit::host::run_on_host(conformance::run_file_cases, false); }
