#pragma once

class QMdiArea;

// Shows the main window's own picture on its client area, drawn to the
// area's size whenever it paints.
void showAreaPicture(QMdiArea* area);
