// The one live block, initialised in the program image. (The DOS programs
// keep its zeros out of the file: platform/dos/block_storage.cpp.)
#include <rmkit/data/data_block.h>

#include "data/initial_block.h"

namespace rmkit {

constinit DataBlock data_block = initial_data_block();

}  // namespace rmkit
