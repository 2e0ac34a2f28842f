// The fonts of Windows that the windows and the printed pages name, and the faces that stand in for them
// where they are not installed: the first with the same widths, so that a text takes the room it took on
// Windows, the second the common face of the desktop. The windows were laid out in MS Sans Serif, a
// screen face of Windows that no other system has; Arial's widths are within a pixel of its own at the
// sizes the windows use, so it is drawn as Arial is. A printer offers the others, not that screen face.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace kv {

struct WindowsFont {
  std::string_view name;
  std::array<const char*, 2> faces;  // in order of preference
  bool printed = true;                // whether a printer offers it
};

inline constexpr WindowsFont kWindowsFonts[] = {
    {"Times New Roman", {"Liberation Serif", "DejaVu Serif"}},
    {"Times New Roman Tur", {"Liberation Serif", "DejaVu Serif"}},
    {"Arial", {"Liberation Sans", "DejaVu Sans"}},
    {"Arial Tur", {"Liberation Sans", "DejaVu Sans"}},
    {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans"}, false},
};

// The faces that stand in for the Windows font `name`, best first; none for a name that is not one of them.
constexpr std::span<const char* const> standInFaces(std::string_view name) {
  for (const WindowsFont& f : kWindowsFonts)
    if (f.name == name) return f.faces;
  return {};
}

}  // namespace kv
