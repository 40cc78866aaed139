// The process's toast box: short notices shown in the middle of a window. The notice itself
// (its panel, icon and text) comes with the standard controls; until then the box is the empty
// object a host creates and installs with InstallToastBox.
#pragma once

namespace TNC {

class CToastBox {
public:
    CToastBox() = default;
    CToastBox(const CToastBox&) = delete;
    CToastBox& operator=(const CToastBox&) = delete;
};

}  // namespace TNC
