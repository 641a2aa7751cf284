// The texts of the reentrant API's return codes.
#pragma once

#include <cstdint>

namespace tsukihi {

// The text of a return code, TSUKIHI_OK to TSUKIHI_ERROR_LAST; "unknown error code" for any
// other number. The ranges in the texts are the header's range macros.
const char* error_text(std::int32_t code);

}  // namespace tsukihi
