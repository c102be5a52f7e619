#include "gui/editor/QoDraggableToolbar.h"

void QoDraggableToolbar::resized()
{
    updateAllItemPositions (false);
}

void QoDraggableToolbar::itemDragExit (const SourceDetails&)
{
    // The framework would drop the item here; the strip always keeps all six.
    updateAllItemPositions (true);
}
