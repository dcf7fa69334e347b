#pragma once

#include "core/altkeys.h"
#include "core/datachanges.h"
#include "core/numberboxes.h"
#include "core/pickprotocol.h"
#include "core/printdialog.h"
#include "reports/printoptions.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <map>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ArchiveChoice;
class PartyFields;
class PrintPage;

namespace core { class PageTabs; }
namespace widgets { class DatePicker; }

// The print dialog "Stampa", kept hidden beside the main window from its
// start to its end: four pages under tab-like labels ("Documenti",
// "Pagamenti", "Clienti && Fornitori", "Archivi && Tabelle"), one per report
// family, and "&Stampa", which fills the family's print options from the
// page, runs its print job and opens the file it writes, and "&Annulla",
// which hides the dialog with every option kept.
//
// The frames of document kind, period, number and account, and parties are
// the dialog's, shared by the pages that show them; each page is a class of
// its own (printpage.h) registered by its family.
//
// Preset on one document, the dialog follows a later change of that
// document's number, date or account, as long as the user has not set those
// boxes otherwise.
class frmStampe : public QWidget, public PrintDialog, public PickTaker, public core::HeldData {
    Q_OBJECT
public:
    explicit frmStampe(QWidget* parent = nullptr);
    ~frmStampe() override;

    // PrintDialog
    void setTipoStampa(const QString& family) override;
    QString TipoStampa() const { return tipoStampa_; }
    // The family of the page a page's own choice shows: stored, nothing shown.
    void setFamily(const QString& family) { tipoStampa_ = family; }
    void presetDocument(const DocumentPrintPreset& preset) override;
    void presetParty(const PartyPrintPreset& preset) override;
    void presetPayments(const PaymentPrintPreset& preset) override;
    void presetOption(int option) override;

    // HeldData: the document the dialog was preset on, while its boxes still
    // show it; the dialog holds no edits to save.
    bool holds(const core::DataChange& change) const override;
    void reload(const core::DataChange& change) override;

    // PickTaker
    void InserisciAnag(long anaId) override;
    void InserisciModPag(long id) override;
    void InserisciMezPag(long id) override;

    // The page that fits the family.
    void ImpostaFinestra();
    // Hides every page's frames and places the page area and the buttons.
    void SvuotaForm();
    // The selected options and ticked kinds in their highlight.
    void ResetColor();
    // "&Stampa": the family's print, and the file opened.
    void Stampa();
    // The page of family, or nullptr.
    PrintPage* page(const QString& family) const;
    // Adds the page of a family.
    void addPage(std::unique_ptr<PrintPage> page);

    // The three values the option groups keep: print kind, direction,
    // document kind.
    int tipoStampaValue = 0;
    int movValue = 0;
    int docValue = 0;
    // The path of the last print.
    QString resultPath;

    // The tab labels, the page area and the buttons.
    QLabel* lblDocumenti = nullptr;
    QLabel* lblPagamenti = nullptr;
    QLabel* lblClienti = nullptr;
    QLabel* lblArchivi = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPushButton* cmdStampa = nullptr;
    QPushButton* cmdAnnulla = nullptr;

    // Document kind and direction.
    QGroupBox* frTipoDoc = nullptr;
    std::array<QRadioButton*, 2> optMov{};
    QGroupBox* frTipoDocOpt = nullptr;
    std::array<QRadioButton*, 6> optDoc{};     // P, B, F, O, N, R
    QGroupBox* frTipoDocCCk = nullptr;
    std::array<QCheckBox*, 6> cckDoc{};        // F, R, N, B, P, O
    QCheckBox* cckPrevTotale = nullptr;
    // Period.
    QGroupBox* frPeriodo = nullptr;
    QComboBox* cmbSetData = nullptr;
    widgets::DatePicker* dtpDal = nullptr;
    widgets::DatePicker* dtpAl = nullptr;
    // Number and account.
    QGroupBox* frNumDoc = nullptr;
    QLabel* lblFatt_Num = nullptr;
    // The number as the user types it, any text: compared as it stands.
    QLineEdit* txtFatt_Num = nullptr;
    QPushButton* cmdCercaNumDoc = nullptr;
    QComboBox* cmbConto_ID = nullptr;
    // Parties.
    PartyFields* parties = nullptr;
    // The report options of the "Archivi & Tabelle" tab.
    ArchiveChoice* archiveChoice = nullptr;

    // The dialog made the active child window: the menus set for it, the
    // accounts listed again with the one chosen kept, the page shown told.
    void Form_Activate();

    // The shared handlers, as the user's choice runs them.
    void optMov_Click(int index);
    void optDoc_Click(int index);
    void cckDoc_Click(int index);
    void cmbSetData_Click();
    void cmdCercaNumDoc_Click();
    // The carrier box open only where the carrier narrows the print (the
    // documents page, outgoing transport documents); elsewhere locked and
    // empty.
    void applyCarrierRule();
    // The account list: every account (or those of the years given), with
    // "**Tutti**" first; the account kept chosen again by its code, or
    // "**Tutti**" when the list has no such account.
    void fillAccounts(long firstYear, long lastYear, const QString& kept = QString());
    // The document number the print selects, compared with the documents'
    // numbers as text, exactly as typed, blanks included ("07" is no
    // document 7, nor is " 7 "); empty for any.
    QString documentNumber() const;

signals:
    // After every print of "&Stampa", with the path (empty: nothing printed).
    void printed(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSharedFrames();
    void showFamilyPage(const QString& family, QLabel* tab);
    void markTab(QLabel* tab);
    // The dialog's keys and the number box's focus seen from every control.
    void watchControls();
    // A page tab's or a button's Alt key; its press is swallowed.
    bool isOwnKey(const QKeyEvent* key);

    // Whether the number, account and period boxes still show preset.
    bool showsDocument(const DocumentPrintPreset& preset) const;

    QString tipoStampa_;
    // The document the documents page was preset on last.
    std::optional<DocumentPrintPreset> presetDocument_;
    core::PageTabs* tabs_ = nullptr;
    // Alt+S and Alt+A for "&Stampa" and "&Annulla": the dialog lives in the
    // main window, whose menus and other windows bear the same letters.
    core::AltKeys buttonKeys_;
    std::map<QString, std::unique_ptr<PrintPage>> pages_;
};
