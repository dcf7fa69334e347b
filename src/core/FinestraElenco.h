#pragma once

#include "core/listinstances.h"
#include "core/listwindow.h"
#include "core/pickprotocol.h"
#include "platform/ado/recordset.h"
#include "platform/vb/variant.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class FinestraScheda;

namespace widgets {
class FlexGrid;
class ImageList;
class Toolbar;
}

// The list-window template: a child window of the main window that lists the
// rows of one table in the grid fxg, finds a row as the user types, reloads,
// deletes with confirmation, opens the table's editor (or asks in input
// boxes) for new and changed rows, shows the main window's popup menu, and,
// in the picker lists, hands the selected row to the window underneath it.
//
// Every list window is this class on one row of the instance table
// (listinstances.h); a window's own class adds only its editor, its pick
// event and its refusals. The opener creates the window (its load runs in the
// constructor), sets the caption, the title and the tag, then SqlString, which
// loads the rows, and shows it.
//
// Data row r of the grid (r from 1) shows the record at absolute position r
// of the list recordset, which follows the grid's current row. Commands on a
// row act on the record whose key (column 0) the row shows.
class FinestraElenco : public QWidget, public ListWindow, public PickList {
    Q_OBJECT
public:
    FinestraElenco(const IstanzaElenco& istanza, QWidget* parent = nullptr);
    ~FinestraElenco() override;

    const IstanzaElenco& istanza() const { return istanza_; }

    // The template's members, in the order the windows list them.
    void SetWidthCol();
    void EliminaDati();
    void ScaricaDati();
    void ApriRs();
    void ChiudiRs();
    void CaricaDatiRs() override;
    QString SqlString() const { return sql_; }
    void setSqlString(const QString& sql) override;   // stores the query and reloads
    void caricaQuery(const QString& sql, std::vector<vb::Variant> valori) override;
    void setTitolo(const QString& titolo) override;   // Label1
    void NuovoRecord() override;
    bool TrovaForm();                        // the pick's accept rule for the active window
    virtual void Modifica();
    void Ricarica();
    virtual void Elimina();
    void SetHeightRow();
    void Toolbar(const QString& key) override;
    void PosizionaSuRecord(const QString& text) override;
    void ApriMenu(int button, int shift, double x, double y);

    // The record the current row shows: false on the title row and on a row
    // whose key cell is empty (the empty-list row).
    bool rigaSelezionata() const;
    // The text of a cell of the current row.
    QString cella(int col) const;

    widgets::FlexGrid* fxg() override { return fxg_; }
    const widgets::FlexGrid* fxg() const { return fxg_; }
    // The pick events; a list that picks nothing never emits.
    PickEvents& pickEvents() override { return scelte_; }
    void setRichiedente(QWidget* window) override
    {
        richiedente_ = window;
        richiesta_ = window != nullptr;
    }
    QWidget* richiedente() const override { return richiedente_; }

    // The editor window this list opened, while it is open.
    FinestraScheda* editor() const;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* txtFind = nullptr;
    widgets::Toolbar* Toolbar1 = nullptr;
    widgets::ImageList* imlToolbarIcons = nullptr;

protected:
    // The text of the data row showing rs's current record, cells separated
    // by TAB; by default the instance's fields in order.
    virtual QString testoRiga(const ado::Recordset& rs) const;
    // The instance's refusals before the deletion question; true lets it go on.
    virtual bool eliminazioneConsentita() { return true; }
    // Makes the record of the current row the list recordset's current one;
    // raises 3021 when it is no longer there.
    void recordDellaRiga();
    // Deletes the current record of the list recordset; false when the
    // instance refused after all and nothing was deleted.
    virtual bool cancellaRecord();
    // The key by which a deletion names the record of the current row (its
    // column 0 by default) to the windows that hold it.
    virtual QString chiaveRecord();
    // Raises the instance's pick event for the current row, once taker
    // accepted it.
    virtual void emettiScelta(QWidget* taker);
    // Keys of Toolbar that only the instance knows; true when handled.
    virtual bool toolbarIstanza(const QString& /*key*/) { return false; }
    // A new editor window of the instance, not yet shown.
    virtual FinestraScheda* creaEditor() { return nullptr; }
    // The routine name of a member in the error report: "frmArticoli_Elimina".
    QString routine(const char* member) const;

    // Opens the editor with caption, prepared by prepare (mode, record)
    // before it is shown, or brings the open one forward, whatever record it
    // shows; then restripes.
    void apriEditor(const QString& caption, const std::function<void(FinestraScheda&)>& prepare);
    // The editor's save event: reload, select the saved description, close the editor.
    void editorSalvato(const QString& descrizione);

    // The pick: the list goes behind; when the window underneath accepts the
    // row, the instance's pick event.
    void InserisciRecord();

    // The user's level lets the list write (new, change, delete), told the
    // user when not; the operations ask it themselves, whoever calls them.
    virtual bool scritturaConsentita();

    void striscia();                          // the rows striped again
    // The grid shows only the empty-list row: text, the instance's
    // placeholder (or the one a delete of the last row puts back).
    void mostraRigaVuota(const QString& text);
    // The list reloaded after a row was written with text in column col:
    // the current row is moved to it when it is not there.
    void ricaricaSu(const QString& text, int col);
    bool pulsanteAttivo(const QString& key) const;
    long numeroRecord() const;                // records of the list recordset

    // Runs at the window's first activation, after the template's own steps.
    virtual void primaAttivazione() {}

    // A character typed on the grid (not Enter of a pick): the template
    // moves to the first row whose search column starts with it.
    virtual void tastoSullaGriglia(QChar typed);

    ado::Recordset rs_;

    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void Form_Activate();
    void fxg_RowColChange();
    void fxg_SelChange();
    void fxg_KeyPress(int keyAscii);
    void fxg_MouseUp(int button, int shift, int x, int y);
    void txtFind_Change();
    void buildControls();
    void ripristinaPosizione();
    void intestazioni();
    void larghezze();
    // The count label reads the grid's records: its data rows, the
    // empty-list row not counted. It follows every change of the grid's rows.
    void contaRighe();
    void disponi();
    bool recordsetAperto() const;
    // The current row moved to the row whose column 0 shows chiave; false
    // when no row shows it any more.
    bool vaiAllaRiga(const QString& chiave);
    // The record of the current row deleted and its row taken away; false
    // when the instance refused.
    bool eliminaRiga();
    int indiceCampo(const QString& name) const;   // -1 when the list query has no such field

    const IstanzaElenco& istanza_;
    widgets::FlexGrid* fxg_ = nullptr;
    PickEvents scelte_;
    QPointer<QWidget> richiedente_;
    // A window asked for the list: a pick made once it has closed is told
    // and goes to no other window.
    bool richiesta_ = false;
    QList<int> indiciCampi_;   // the instance's fields in the list recordset
    QString sql_;
    std::vector<vb::Variant> valori_;   // the values bound to the ? of sql_
    int larghezzaMinima_ = 0;   // twips
    int altezzaMinima_ = 0;     // twips
    int attivazioni_ = 0;
    bool rigaVuota_ = false;    // the grid's one data row is the empty-list row
    QPointer<FinestraScheda> editor_;
};
