#pragma once

#include "core/documentdialog.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace widgets {
class DatePicker;
}

// The generation dialog: the source document (the register's selected one,
// or typed by the user) and what to generate from it: type, account, date
// rule and whether to link the two. Its hidden Text1 answers "ok" after a
// generation, "annulla" otherwise; confermato tells its opener.
class frmGenera : public QWidget, public DocumentDialog {
    Q_OBJECT
public:
    explicit frmGenera(QWidget* parent = nullptr);

    long IDdoc() const { return idDoc_; }
    void setIDdoc(long fattId) override;
    bool confermato() const override;

    void CaricaDati();
    void FillCombosTipo();
    bool DocGenerato();

    QComboBox* cmbTipo = nullptr;
    QComboBox* cmbContoID = nullptr;
    QLineEdit* txtNumero = nullptr;
    widgets::DatePicker* dtpData = nullptr;
    QComboBox* cmbTipoDuplicato = nullptr;
    QComboBox* cmbContoIDDuplicato = nullptr;
    QGroupBox* frData = nullptr;
    QRadioButton* optData0 = nullptr;   // "Ultima data utile"
    QRadioButton* optData1 = nullptr;   // "Uguale a originale"
    QCheckBox* cckCollega = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnnulla = nullptr;
    QLineEdit* Text1 = nullptr;

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The link box follows the rule between the two types and accounts.
    void regolaCollegamento();
    void modoScelta();

    long idDoc_ = 0;
};
