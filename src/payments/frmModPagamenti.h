#pragma once

#include "core/instalmentdialogs.h"
#include "core/storedrecords.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace core {
class NumberBox;
}
namespace widgets {
class DatePicker;
}

// The instalment editor: one instalment of a document, new or stored, with
// its due date, signed amount (sign apart), kind, lock, payment and means.
// Ok checks and saves; a save that refuses or fails keeps the window open
// with its input. The close box after a change asks to save, with the same
// checks as Ok.
class frmModPagamenti : public QWidget, public InstalmentDialog {
    Q_OBJECT
public:
    explicit frmModPagamenti(QWidget* parent = nullptr);
    ~frmModPagamenti() override;

    void setPagID(long pagId) override { pagId_ = pagId; }
    void setDocID(long fattId) override { docId_ = fattId; }
    void setMovCassa(const QString& movement) override;
    bool confermato() override;

    // Fills every field from the database.
    void ImpostaPagamento();
    // The two lists, the stored text selected (kept as typed text when the
    // list does not hold it; the first entry for an empty text).
    void FillTipo_Descr(const QString& tipo);
    void FillMez_Pag(const QString& mezzo);
    // True when a field check failed (each shown in its box).
    bool ControllaCampi();
    // Writes the instalment; false when it refused or failed.
    bool Salva();
    void ImpostaSegno();
    void CambiaSegno();
    void CalcolaSaldo();
    // The instalment holds changes to save; never after a load that failed.
    bool modificato() const { return load_.changed(changed_); }

    QLabel* lblRiepilogo = nullptr;
    QLineEdit* txtCliente = nullptr;
    QGroupBox* frRata = nullptr;
    QComboBox* cbTipo_Descr = nullptr;
    widgets::DatePicker* dtpData_Scad = nullptr;
    QLineEdit* txtSegno = nullptr;
    core::NumberBox* txtImporto_Scad = nullptr;   // the amount without its sign
    QPushButton* cmdSaldo = nullptr;
    QCheckBox* cckBloccata = nullptr;
    QGroupBox* frPagamento = nullptr;
    QCheckBox* cckPagato = nullptr;
    QLabel* Label2 = nullptr;
    widgets::DatePicker* dtpData_Pag = nullptr;
    QComboBox* cbMez_Pag = nullptr;
    QLineEdit* txtConto_bancario = nullptr;
    QPlainTextEdit* txtNote = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnnulla = nullptr;
    QGroupBox* frHide = nullptr;
    QLineEdit* Text1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void cmdOk_Click();
    void cmdAnnulla_Click();
    void bloccaCampi();
    void saldoCoerente();
    void importoLasciato();
    bool nuoviCodici();
    bool importoSalvabile();
    QString domandaChiusura() const;

    long pagId_ = 0;
    long docId_ = 0;
    QString movCassa_;
    bool changed_ = false;
    // A kind and a means typed that no row has, which the user chose to keep:
    // written by the save, with the instalment.
    QString nuovoTipo_;
    QString nuovoMezzo_;
    core::RecordLoad load_;
    bool tipiCaricati_ = false;
    bool filling_ = false;
};
