#pragma once
// The cursor shown while a palette symbol is dragged (cursor resource 136),
// with the hot spot that comes with its picture.

#include <QCursor>

namespace vok {

const QCursor& DragCursor();

} // namespace vok
