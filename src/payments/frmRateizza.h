#pragma once

#include "core/instalmentdialogs.h"

#include <QList>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace widgets {
class DatePicker;
class FlexGrid;
class ImageList;
class Toolbar;
}

// The split of one instalment into several: the user calculates monthly
// instalments by amount or by number, or adds and changes rows one by one;
// Ok is offered only while the rows add up to the amount to split.
class frmRateizza : public QWidget, public InstalmentDialog {
    Q_OBJECT
public:
    explicit frmRateizza(QWidget* parent = nullptr);

    void Init(vb::Date firstDue, double amount, const QString& kind) override;
    bool confermato() override;
    std::vector<NuovaRata> rateCalcolate() override { return righe_; }

    void CaricaDati();
    void Modifica();
    void Elimina();
    void Nuovo();
    void AggiungiRata();
    void CalcolaRate();

    QLineEdit* txtTotDaRagg = nullptr;
    QLineEdit* txtTotaleImporti = nullptr;
    widgets::DatePicker* dtpDataScadenza = nullptr;
    QLineEdit* txtRateImp = nullptr;
    QLineEdit* txtRateNum = nullptr;
    QGroupBox* frCalcola = nullptr;
    QList<QRadioButton*> optRate;
    widgets::FlexGrid* fxg = nullptr;
    widgets::ImageList* imlIcone = nullptr;
    widgets::Toolbar* Toolbar1 = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnnulla = nullptr;
    QGroupBox* frHide = nullptr;
    QLineEdit* Text1 = nullptr;

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void mostraRighe(int selected);
    void SetButtons();
    void aggiornaTotale();
    // The sum check of a calculation or a row: false after its message.
    bool sommaAmmessa(vb::Currency importo);
    vb::Currency totaleRighe() const;
    vb::Currency daRateizzare() const;
    int rigaScelta() const;

    std::vector<NuovaRata> righe_;
    QString tipo_;
    QString tipoRighe_;
    bool modifica_ = false;
};
