#pragma once

#include "core/documentdialog.h"

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QPushButton;
namespace widgets {
class FlexGrid;
}

// The line picker: the lines of one document in the grid of the document
// window, from which the user confirms one (a line of a linked document to
// copy into a line editor). It answers "ok" or "annulla" in its hidden
// Text1; the line confirmed is the Riga cell (column 1) of the grid's
// selected row, which rigaConfermata gives its opener.
class frmDettaglioLista : public QWidget, public DocumentDialog {
    Q_OBJECT
public:
    explicit frmDettaglioLista(QWidget* parent = nullptr);
    ~frmDettaglioLista() override;

    // FATT_ID of the document whose lines are shown; setting it loads them.
    long IDdoc() const { return idDoc_; }
    void setIDdoc(long idDoc) override;
    std::optional<long> rigaConfermata() const override;

    void CaricaDati();
    void ScaricaDati();
    void SetHeightRow();
    void CaricaIntestazione();

    widgets::FlexGrid* fxgDett = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnnulla = nullptr;
    QGroupBox* frHide = nullptr;
    QLineEdit* Text1 = nullptr;

protected:
    bool event(QEvent* event) override;

private:
    void confirm();
    void answer(const QString& text);

    long idDoc_ = 0;
    bool firstLoad_ = true;
    bool firstActivation_ = true;
};
