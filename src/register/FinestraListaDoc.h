#pragma once

#include "core/datachanges.h"
#include "core/listwindow.h"
#include "core/numberboxes.h"
#include "core/query.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace ado {
class Recordset;
}

// The two pick lists of documents, twins: one text line per document of the
// bound SELECT their opener hands over (FATT_ID, TIPO, FATT_NUM, DATA_FATT
// and CONTO_ID), narrowed to one accounting year, with a search that moves
// the selection. Each line keeps its document's FATT_ID; a line picked with a
// double click or Enter is found again by it within the opener's conditions,
// its FATT_ID goes into the hidden txtIDdoc and the twin does its own with
// the document found. Each follows every operation on documents, keeping
// its year and the document selected.
class FinestraListaDoc : public QWidget, public ListWindow, public core::HeldData {
    Q_OBJECT
public:
    ~FinestraListaDoc() override;

    // The opener's SELECT with its values; setting it fills the year box and
    // the list. The list takes no SQL text with values written into it.
    const core::BoundQuery& query() const { return query_; }
    void setQuery(const core::BoundQuery& query);
    void caricaQuery(const QString& sql, std::vector<vb::Variant> valori) override
    {
        setQuery({sql, std::move(valori)});
    }
    // The heading above the list (Label3).
    void setTitolo(const QString& titolo) override;

    void CaricaDati();

    // HeldData: the list holds no edits of its own.
    bool holds(const core::DataChange& change) const override;
    void reload(const core::DataChange& change) override;
    // The lines of the rows of rs in year anno.
    void FillListbox(ado::Recordset& rs, int anno);
    void FillCombo(ado::Recordset& rs);
    void FiltraPerAnno();
    // direction 0 forwards, any other value backwards.
    void Cerca(int direction);
    void Restituisci();

    QLabel* Label3 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QListWidget* List1 = nullptr;
    QWidget* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdIndietro = nullptr;
    QLineEdit* txtFind = nullptr;
    QPushButton* cmdAvanti = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cbAnnoContabile = nullptr;
    QGroupBox* frHide = nullptr;
    core::NumberBox* txtIDdoc = nullptr;

protected:
    // The window named name, its controls built; the twin loads it.
    FinestraListaDoc(const QString& name, Qt::WindowFlags flags, QWidget* parent);

    // Size, stored placement with the twin's defaults (left and top), and
    // the year box ready.
    void Form_Load(const QString& left, const QString& top);
    QString routine(const char* member) const;

    // The entry of the year box chosen while none is.
    virtual int annoPredefinito() const = 0;
    // The document of the picked line, found: its type, account, year, id.
    virtual void documentoScelto(const QString& tipo, const QString& conto, int anno, long fattId) = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();

    core::BoundQuery query_;
    bool anniPronti_ = false;
};

// The modal twin: the document picked ends its modal display, its opener
// (MDIForm1.CaricaListaDocModal) reads it from txtIDdoc. Closed without a
// choice, txtIDdoc stays empty.
class frmListaDocModal : public FinestraListaDoc, public DocumentPickList {
    Q_OBJECT
public:
    explicit frmListaDocModal(QWidget* parent = nullptr);

    std::optional<long> documentoPreso() const override;

protected:
    int annoPredefinito() const override { return 0; }
    void documentoScelto(const QString& tipo, const QString& conto, int anno, long fattId) override;
};

// The child-window twin: the document picked opens in its window (or comes
// forward) and the list stays open behind it.
class frmListaDoc : public FinestraListaDoc {
    Q_OBJECT
public:
    explicit frmListaDoc(QWidget* parent = nullptr);

protected:
    // The current year when listed, else the first.
    int annoPredefinito() const override;
    void documentoScelto(const QString& tipo, const QString& conto, int anno, long fattId) override;
    void closeEvent(QCloseEvent* event) override;
};
