// The toolkit's small result codes. Functions that can fail for several
// reasons return one of these as an int; 0 is success.
#pragma once

enum ResultCode : int {
    RESULT_OK = 0,
    RESULT_FAILED = 1, // also: an item of a header was unreadable
    RESULT_NO_MEMORY = 2,
    RESULT_CANNOT_OPEN = 3,
    RESULT_READ_ERROR = 4,
    RESULT_TOO_SHORT = 6, // the file is shorter than needed
    RESULT_INVALID = 7,
    RESULT_UNSUPPORTED = 8, // unsupported format or variant
    RESULT_TOO_LARGE = 9,
    RESULT_BAD_SIGNATURE = 10,
    RESULT_MALFORMED = 11,    // malformed or truncated data
    RESULT_INCONSISTENT = 12, // data inconsistent with its header
    RESULT_LIBRARY_ERROR = 14,
    RESULT_NOT_FOUND = 15,
    RESULT_EXISTS = 16,
    RESULT_EMPTY = 17,
};
