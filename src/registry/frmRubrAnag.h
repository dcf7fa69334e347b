#pragma once

#include "core/contactslist.h"
#include "core/partyshown.h"
#include "core/pickprotocol.h"
#include "core/rowcommands.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class FlexGrid;
}

// The contacts book: the contacts of every party, or of the one chosen in
// the filter, with a search forward and backward, sorting by any column, and
// the commands on the contact of the current row: a new contact for its
// party and the editing of the contact in the entry editor, and its deletion
// here.
class frmRubrAnag : public QWidget, public RowCommands, public PickTaker, public PartyShown, public ContactsList {
    Q_OBJECT
public:
    explicit frmRubrAnag(QWidget* parent = nullptr);
    ~frmRubrAnag() override;

    void FillComboAnag();
    void CaricaDati();
    void ScaricaDati();
    // Searches txtFind from the current row: forward for 0, backward otherwise.
    void Cerca(long indietro);
    void Modifica() override;
    void Nuovo() override;
    void Elimina() override;

    long AnaID() const { return anaId_; }
    // The party chosen in the filter, "**Tutti**" for every party.
    QString codiceParteMostrata() const override;
    // Selects the party with that id in the filter, which reloads the grid.
    void setAnaID(long id) override;

    // Each activation refills the filter, keeping its choice, and reloads.
    void Form_Activate();
    // Sorts the rows by a column, as a click on its heading does.
    void ordinaPer(int col);
    // The contact of the current row: value in column 3, kind in column 4.
    Contatto contattoSelezionato() const override;

    QGroupBox* Frame1 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cmbAnag = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* txtFind = nullptr;
    QPushButton* cmdIndietro = nullptr;
    QPushButton* cmdAvanti = nullptr;
    widgets::FlexGrid* fxg = nullptr;

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The id of the contact of the current row when the user may change it;
    // empty on the placeholder row (after telling the user) and at level 1.
    QString contattoDaCambiare();
    // The entry editor opened on the party of the current row and showing its
    // contacts, or nullptr (after telling the user) when that party is not
    // there.
    class frmModAnag* apriEditore();
    void selezionaFiltro(const QString& text);
    void selezionaRiga();
    void ApriMenuRubrica(int button, int shift, int x, int y);

    long anaId_ = 0;
};
