#pragma once

#include "core/instalmentdialogs.h"

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QPushButton;
namespace widgets {
class FlexGrid;
}

// What the split and the merge dialogs of an instalment share: a modal
// dialog of a fixed size, placed as last stored and centred on the main
// window; a grid of instalments selected by whole rows; Ok and Annulla, which
// hide the dialog and leave their answer in the hidden Text1.
class InstalmentChoice : public QWidget, public InstalmentDialog {
public:
    bool confermato() override;

    widgets::FlexGrid* fxg = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnnulla = nullptr;
    QGroupBox* frHide = nullptr;
    QLineEdit* Text1 = nullptr;

protected:
    InstalmentChoice(const QString& name, const QString& title, QWidget* parent);

    // Fixes the client area at width by height twips, then places the dialog.
    void placeDialog(int width, int height);
    // The grid at left, top, width by height twips.
    void makeGrid(int left, int top, int width, int height);
    // Ok at okLeft and Annulla beside it, at top, and the hidden answer.
    void makeAnswerButtons(int okLeft, int top);
};
