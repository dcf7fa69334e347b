#pragma once

#include "core/datachanges.h"
#include "core/documentcommands.h"
#include "core/documentregister.h"
#include "core/listwindow.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"

#include <QSet>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <unordered_set>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
namespace widgets {
class FlexGrid;
}

// The document register: the documents the document filter selected,
// outgoing and incoming side by side, one row each, with their state as
// pictures, sorted by any set of headings; the commands on the selected
// document (open, delete, link, unlink, linked documents, payments) and its
// popup menu. At most one is open; the main window feeds it the filter's
// query and other windows ask it to reload. It follows every operation on
// documents, keeping its sort and the document selected.
class frmGrigliaDoc : public QWidget,
                      public ListWindow,
                      public DocumentRegister,
                      public DocumentCommands,
                      public core::HeldData {
    Q_OBJECT
public:
    explicit frmGrigliaDoc(QWidget* parent = nullptr);
    ~frmGrigliaDoc() override;

    // The default sort, and the sort keys in force (fields joined by ", ").
    static const QString OrdinePredefinito;
    const QString& ordinamento() const { return chiavi_; }

    // ListWindow
    void setSqlString(const QString& sql) override { setQuery({sql, {}}); }
    void caricaQuery(const QString& sql, std::vector<vb::Variant> valori) override
    {
        setQuery({sql, std::move(valori)});
    }
    void CaricaDatiRs() override;
    widgets::FlexGrid* fxg() override { return fxgDoc; }

    // DocumentRegister
    void setQuery(const core::BoundQuery& query) override;
    const core::BoundQuery& StringSql() const { return query_; }
    void setDescrizioneFiltro(const QString& testo) override;
    bool filtroAttivo() const override;
    void setFiltroAttivo(bool attivo) override;
    Riga documentoSelezionato() const override;
    void selezionaRigaIntera() override;

    // HeldData: the register holds no edits of its own.
    bool holds(const core::DataChange& change) const override;
    void reload(const core::DataChange& change) override;

    // DocumentCommands on the selected row.
    void VisDocColl() override;
    void VisPag() override;
    void Collega() override;
    void Scollega() override;

    void ScaricaDati();
    void CaricaIntestazione();
    // The state pictures of every row.
    void ImpostaImmagini();
    // A heading clicked: its field added to the sort keys, or taken away.
    void Ordina(int colonna);
    void ColoraColonneOrdinate();
    // The open-in-an-editor picture of row.
    void ImpostaImmagineModif(int colonna, int riga);
    // The main window's popup menu of the register, at x, y (twips).
    void ApriMenu(int button, int shift, double x, double y);

    QGroupBox* frFiltro = nullptr;
    QLabel* Label4 = nullptr;
    QPlainTextEdit* txtFiltroAttivo = nullptr;
    QCheckBox* cckFiltroAttivo = nullptr;
    QGroupBox* frOrdinamento = nullptr;
    QLabel* Label5 = nullptr;
    QPlainTextEdit* txtOrdinamento = nullptr;
    widgets::FlexGrid* fxgDoc = nullptr;

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // ImpostaImmagineModif without its own error tail, for a pass over many
    // rows: finestre holds the identities of the documents open
    // (Forms::openDocuments).
    void mostraAperto(int colonna, int riga, const QSet<QString>& finestre);
    // Whether the document of riga is open in its window: finestre holds
    // the identities of the documents open.
    bool aperto(int riga, const QSet<QString>& finestre) const;
    core::DocumentRef documentoDellaRiga(int riga) const;
    // The row of documento, altrimenti when no row holds it.
    int rigaDel(const core::DocumentRef& documento, int altrimenti) const;
    // Reads the rows of the query; the document scelto selected again,
    // otherwise the row of the same number.
    void carica(const std::optional<core::DocumentRef>& scelto);
    void buildControls();
    void Form_Load();
    void attivata();
    void fxgDoc_DblClick();
    void fxgDoc_KeyPress(int keyAscii);
    void fxgDoc_MouseDown(int button, int shift, int x, int y);
    void fxgDoc_MouseUp(int button, int shift, int x, int y);
    // The text of column col on the selected row.
    QString cella(int col) const;
    bool nessunDocumento() const;
    void striscia();
    void mostraOrdinamento();
    QString routine(const char* member) const;
    // Whether the rows shown are those a reload would read now: nothing
    // was written to the database since they were read, today is still
    // the day of their overdue pictures, and they are all in the grid.
    bool righeAttuali() const;
    // The rows shown put in the order of the sort keys, as a reload would
    // list them, with the pictures of the documents open now.
    void riordina();
    void tornaSullaRiga(int rigaPrima);

    core::BoundQuery query_;
    bool haQuery_ = false;
    QString chiavi_;
    QStringList etichette_;
    // Some row may show the open-window mark: set by every mark shown, cleared
    // before each pass over all the rows.
    bool marcati_ = false;
    bool primoCaricamento_ = true;
    // The rows of the last load, sorted by the keys, each grid row's
    // bookmark among them, and what tells whether they are still current.
    ado::Recordset righe_;
    std::vector<long> segnalibri_;
    ado::Connection::ContentMark marca_;
    double giorno_ = 0;
};
