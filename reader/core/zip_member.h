// Reading one member of a zip archive by walking its local file headers from
// the start (the central directory is never read).
#pragma once

#include <cstddef>

#include "reader/core/mem_block.h"

// Members of 2 GiB or more are refused like plain files of that size.
constexpr size_t ZIP_MEMBER_LIMIT = size_t(1) << 31;

// Reads the first member whose name ends in ".txt" (ASCII case ignored) when
// memberName is nullptr, else the member named exactly memberName. Only
// unencrypted stored or deflated members with both sizes in their header
// qualify. The walk stops at the first qualifying member: on any failure to
// read it, false. False too when no member qualifies.
bool readZipMember(const char *archivePath, const char *memberName, MemBlock *data, size_t *size);
