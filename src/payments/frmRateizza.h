#pragma once

#include "payments/instalmentchoice.h"

#include <QList>
#include <optional>

class QLabel;
class QRadioButton;
namespace core {
class NumberBox;
}
namespace widgets {
class DatePicker;
class ImageList;
class Toolbar;
}

// The split of one instalment into several: the user calculates monthly
// instalments by amount or by number, or adds and changes rows one by one;
// Ok is offered only while the rows add up to the amount to split.
class frmRateizza : public InstalmentChoice {
    Q_OBJECT
public:
    explicit frmRateizza(QWidget* parent = nullptr);

    void Init(vb::Date firstDue, double amount, const QString& kind) override;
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
    core::NumberBox* txtRateImp = nullptr;
    QLineEdit* txtRateNum = nullptr;
    QGroupBox* frCalcola = nullptr;
    QList<QRadioButton*> optRate;
    widgets::ImageList* imlIcone = nullptr;
    widgets::Toolbar* Toolbar1 = nullptr;

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void mostraRighe(int selected);
    void SetButtons();
    void aggiornaTotale();
    void importoLasciato();
    std::optional<vb::Currency> importoRata();
    // The sum check of a calculation or a row: false after its message.
    bool sommaAmmessa(vb::Currency importo);
    vb::Currency totaleRighe() const;
    vb::Currency daRateizzare() const { return daRateizzare_; }
    int rigaScelta() const;

    std::vector<NuovaRata> righe_;
    vb::Currency daRateizzare_;   // the amount to split, as shown
    QString tipo_;
    QString tipoRighe_;
    bool modifica_ = false;
};
