#pragma once

#include "core/transactionscope.h"

#include <QList>
#include <QWidget>
#include <optional>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The years window: the next numbers of one account in one year (its
// counters row) and the creation of new years. Everything it changes, a
// year created included, stays inside one transaction that "&Ok" commits;
// "&Annulla" or closing the window any other way rolls it back.
class frmNumAnni : public QWidget {
    Q_OBJECT
public:
    explicit frmNumAnni(QWidget* parent = nullptr);
    ~frmNumAnni() override;

    // Shows the counters row of the year and account chosen.
    void CaricaDati();
    // The six boxes may be stored; tells the user the first refusal.
    bool CtrlDati();
    // Stores the six boxes, commits and hides the window.
    void Salva();

    QFrame* Frame2 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cmbAnno = nullptr;
    QPushButton* CmdCreaAnno = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* cmbConto_ID = nullptr;
    QGroupBox* Frame1 = nullptr;
    QList<QRadioButton*> optDoc;
    QLineEdit* txtF = nullptr;
    QLineEdit* txtN = nullptr;
    QLineEdit* txtR = nullptr;
    QLineEdit* txtB = nullptr;
    QLineEdit* txtP = nullptr;
    QLineEdit* txtO = nullptr;
    QPushButton* CmdOk = nullptr;
    QPushButton* CmdAnnulla = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    QList<QLineEdit*> caselle() const { return {txtF, txtN, txtR, txtB, txtP, txtO}; }
    void riempiConti(const QString& preferito);
    void annoScelto();
    void tipoScelto(int index);
    void CmdCreaAnno_Click();
    void CmdOk_Click();
    void CmdAnnulla_Click();

    std::optional<core::TransactionScope> transazione_;
    bool ricaricaAttiva_ = false;
};
