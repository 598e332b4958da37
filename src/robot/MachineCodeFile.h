#pragma once
// Reading a ready machine-code file: exactly 512 bytes, sent unchanged.

#include <string>

#include "codegen/MachineData.h"

namespace vok {

enum MachineCodeFileResult : int {
    MACHINE_CODE_OK = 0,
    MACHINE_CODE_CANNOT_OPEN = 1, // texts::kMachineCodeCannotOpen
    MACHINE_CODE_SIZE_ERROR = 2,  // texts::kMachineCodeSizeError
};

// Fills bytes only when the whole file was read.
int ReadMachineCodeFile(const std::string& path, CMachineData::Bytes& bytes);
// The message box text of a result other than MACHINE_CODE_OK.
const char* MachineCodeFileMessage(int result);

} // namespace vok
