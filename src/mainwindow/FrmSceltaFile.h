#pragma once

#include "core/query.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
namespace widgets {
class ImageList;
class ListView;
class Toolbar;
}

// What a choice in the New/Open chooser asks of the main window.
class SceltaFileAzioni {
public:
    virtual ~SceltaFileAzioni() = default;

    virtual void ApriDoc(const QString& tipo, const QString& conto, long anno, long id) = 0;
    virtual void ApriDocEntrata(const QString& tipo, const QString& conto, long anno, long id) = 0;
    virtual core::BoundQuery ImpostaFiltroGrigliaDoc(const QString& tipo, const QString& conto, long anno) = 0;
    virtual void ApriGrigliaDoc(const core::BoundQuery& query) = 0;
    virtual void CaricaAnag(const QString& categoria) = 0;
    virtual void CaricaArt(const QString& categoria) = 0;
    virtual void CaricaDescrLib() = 0;
    virtual QString ImpostaFiltroPag(const QString& movimento, bool scadenzario, long anaId, long docId) = 0;
    virtual void CaricaPagamenti(const QString& sql) = 0;
    // The new instalment dialog on the payments list payments.
    virtual void CaricaModPag(QWidget* payments) = 0;
    virtual void CaricaComuni(const QString& paese, const QString& regione, const QString& provincia,
                              const QString& comune) = 0;
    virtual void CaricaMezPag() = 0;
    virtual void CaricaModalPag() = 0;
    virtual void CaricaConti() = 0;
    virtual void CaricaIVA() = 0;
    virtual void CaricaProd(const QString& testo) = 0;
    virtual void CaricaConsegna() = 0;
};

// The New/Open chooser behind File > Nuovo and File > Apri: three pages of
// icon lists (documents, archives, tables), an account and, when opening, a
// year; the choice becomes one call on the main window. In New mode (working
// mode "ins") a document is opened new and a list starts a new record; in
// every other mode the chooser opens (a document's register for the type,
// account and year). It reads the numbering accounts and years only.
class FrmSceltaFile : public QWidget {
    Q_OBJECT
public:
    FrmSceltaFile(SceltaFileAzioni& azioni, QWidget* parent = nullptr);
    ~FrmSceltaFile() override;

    // The page shown on activation: "doc", "arc" or "tab"; anything else the
    // documents page.
    QString VisTab() const { return visTab_; }
    void setVisTab(const QString& page) { visTab_ = page; }
    // The code of the item last selected, and the payment movement of the
    // payment items.
    QString Scelta() const { return scelta_; }
    QString Movimento() const { return movimento_; }

    void SetColoriLabel(const QString& nome);
    void SetColoriLabel2();
    void VisLsvwDoc();
    void VisLsvwArch();
    void VisLsvwTabelle();
    // Carries out the choice.
    void ScegliDoc();
    void CaricaIcone(widgets::ImageList* imageList);
    void AssociaIconeOpen();
    void AssociaIconeNew();

    QGroupBox* Frame1 = nullptr;
    QLabel* lblDocumenti = nullptr;
    QLabel* lblArchivi = nullptr;
    QLabel* lblTabelle = nullptr;
    widgets::ListView* LstVwDoc = nullptr;
    widgets::ListView* LstVwArchivi = nullptr;
    widgets::ListView* LstVwTabelle = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cmbAnno = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cmbConti = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnnulla = nullptr;
    widgets::ImageList* ImageList1 = nullptr;
    QGroupBox* frHide = nullptr;
    widgets::Toolbar* Toolbar1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    void Form_Activate();
    void associaIcone(bool nuove);
    void mostraPagina(QLabel* label, widgets::ListView* list, bool documenti);
    void itemClick(const QString& text);
    void cmbAnno_Click();
    void eseguiScelta();
    void apriDocumento(const QString& codice);
    void apriArchivio(const QString& codice);
    bool modoNuovo() const;

    SceltaFileAzioni& azioni_;
    QString visTab_;
    QString scelta_;
    QString movimento_;
};
