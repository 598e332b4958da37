/*
 * Loads a machine-code file only when it is exactly CMachineData::SIZE bytes, and gives the
 * message text for a failed load.
 */
#include "robot/MachineCodeFile.h"

#include <filesystem>
#include <fstream>

#include "robot/RobotTexts.h"

namespace vok {

int ReadMachineCodeFile(const std::string& path, CMachineData::Bytes& bytes) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
        return MACHINE_CODE_CANNOT_OPEN;
    if (size != CMachineData::SIZE)
        return MACHINE_CODE_SIZE_ERROR;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return MACHINE_CODE_CANNOT_OPEN;
    // Reading into a local copy leaves the caller's bytes untouched on any failure.
    CMachineData::Bytes read;
    in.read(reinterpret_cast<char*>(read.data()), read.size());
    // The file may have shrunk since its size was looked at.
    if (in.gcount() != static_cast<std::streamsize>(read.size()))
        return MACHINE_CODE_SIZE_ERROR;
    bytes = read;
    return MACHINE_CODE_OK;
}

const char* MachineCodeFileMessage(int result) {
    // Any result other than the size error, MACHINE_CODE_OK included, gives the cannot-open text.
    return result == MACHINE_CODE_SIZE_ERROR ? texts::kMachineCodeSizeError
                                             : texts::kMachineCodeCannotOpen;
}

} // namespace vok
