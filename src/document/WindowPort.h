#pragma once
// What the document side needs of the main window. The Qt main window
// implements it; tests record what arrives.

#include <string>

namespace vok {

class IWindowPort {
public:
    virtual ~IWindowPort() = default;
    virtual void SetTitle(const std::string& title) = 0;
};

} // namespace vok
