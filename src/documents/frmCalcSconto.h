#pragma once

#include "core/numberboxes.h"
#include "platform/vb/currency.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class frmDettaglio;

// The discount calculator: which discount turns the line's list price into
// the price the user wants to charge, net or VAT included, per unit or for
// the whole quantity. The opener sets importo, Iva and quantita, runs
// CaricaDati and shows it modal; it answers "ok" or "annulla" in Text1 and
// its result in txtScontoRisultante.
class frmCalcSconto : public QWidget {
    Q_OBJECT
public:
    explicit frmCalcSconto(QWidget* parent = nullptr);
    ~frmCalcSconto() override;

    // The list price (the line's net unit price), the rate in percent and
    // the line's quantity.
    vb::Currency importo() const { return importo_; }
    void setImporto(vb::Currency importo) { importo_ = importo; }
    vb::Currency Iva() const { return iva_; }
    void setIva(vb::Currency iva) { iva_ = iva; }
    vb::Currency quantita() const { return quantita_; }
    void setQuantita(vb::Currency quantita) { quantita_ = quantita; }

    // Fills the dialog; a list price of 0 is refused and answers "annulla".
    void CaricaDati();
    // Recomputes the other final price from the typed one and, when asked,
    // the resulting discount.
    void CalcolaSconto(bool withResult);
    // Switches the prices between one unit and the whole quantity.
    void CalcolaQuantita();

    QLabel* lblIstruzioni = nullptr;
    QLabel* lblAttenzione = nullptr;
    QGroupBox* fraListino = nullptr;
    core::NumberBox* txtPrezzoOrigNetto = nullptr;
    core::NumberBox* txtIVA = nullptr;
    core::NumberBox* txtPrezzoOrigLordo = nullptr;
    QGroupBox* fraFinale = nullptr;
    QList<QRadioButton*> optPrezziFinali;   // 0 "Prezzo Netto", 1 "Prezzo Lordo"
    core::NumberBox* txtPrezzoFinaleNetto = nullptr;
    core::NumberBox* txtPrezzoFinaleLordo = nullptr;
    QCheckBox* cckQuantita = nullptr;
    core::NumberBox* txtScontoRisultante = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnnulla = nullptr;
    QGroupBox* frHide = nullptr;
    core::NumberBox* txtQuantita = nullptr;
    QLineEdit* Text1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void connectEvents();
    void choosePrice(int option);
    core::NumberBox* typedPrice() const;
    // What the typed final price gives: the other final price and the
    // discount's text; nothing when a figure would pass what an amount or the
    // result holds.
    struct Figures {
        vb::Currency otherPrice;
        QString result;
    };
    std::optional<Figures> figuresOf(const core::NumberBox& typed) const;
    // Why box's text is refused: by its rule, or, for the typed price, when
    // no figure follows from it.
    std::optional<QString> refusalOf(const core::NumberBox& box) const;
    bool refused(core::NumberBox* box, core::RefusedWhen when);
    // The list and final prices, as shown, for the whole quantity or for one
    // unit; nothing when one of them would pass what a price holds.
    std::optional<QStringList> switchedPrices(bool whole) const;
    void finalPriceChanged(core::NumberBox* box);
    void answer(const QString& text);

    vb::Currency importo_;
    vb::Currency iva_;
    vb::Currency quantita_;
    bool guard_ = false;   // the change of a final price may recompute
};

namespace documents {

// The calculator for the line of editor (the main window's "Calcola % di
// sconto"): the line's net price, its rate (typed or picked) and its
// quantity go to the calculator; on "ok" its result becomes the line's
// discount and the line is recomputed. A price or quantity that is no
// amount, or whose product leaves the currency range, ends it with the
// standard error report before the calculator opens.
void calcolaSconto(frmDettaglio& editor);

} // namespace documents
