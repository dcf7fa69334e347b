/*
 * Lets the user pick the instalment that another one is to be merged into. The caller sets the
 * document and the movement and then the source instalment, which loads the labels and the
 * candidates in one go. Each candidate's identifier travels in a grid column of no width, from
 * where rataScelta reads it back. The dialog only reads the database; payments::unifica adds the
 * amounts and deletes the source.
 */
#include "payments/frmUnifica.h"

#include "core/controls.h"
#include "core/decoders.h"
#include "core/errorreport.h"
#include "core/formbuilder.h"
#include "core/placement.h"
#include "core/query.h"
#include "payments/instalments.h"
#include "platform/ado/recordset.h"
#include "platform/ui/colors.h"
#include "platform/vb/format.h"
#include "platform/widgets/flexgrid.h"
#include "platform/widgets/style.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using core::guarded;

namespace {

constexpr int Width = 4800;
constexpr int Height = 4500;

// Turns a null or empty field into an empty text, so that labels and cells can be joined without
// further tests.
QString testo(const vb::Variant& v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

// Tells the two classes of kinds apart: these three, the ones saldoDocumento subtracts from the
// document's total, and everything else. The comparison is exact, so "rata" in small letters falls
// in the other class.
bool contaNelTotale(const QString& tipo)
{
    return tipo == QLatin1String("Rata") || tipo == QLatin1String("Acconto") || tipo == QLatin1String("Saldo");
}

} // namespace

frmUnifica::frmUnifica(QWidget* parent)
    : InstalmentChoice(QStringLiteral("frmUnifica"), QStringLiteral("Unifica rate"), parent)
{
    buildControls();
    placeDialog(Width, Height);
}

void frmUnifica::buildControls()
{
    using core::make;
    setAutoFillBackground(true);
    ModGenerale::SetBackColor(this, ui::BackColour);
    Label1 = make<QLabel>(this, QStringLiteral("Label1"), {}, 120, 120, 4560, 285);
    Label6 = make<QLabel>(this, QStringLiteral("Label6"), {}, 120, 480, 4560, 500);
    Label6->setWordWrap(true);
    makeGrid(120, 1080, 4560, 2400);
    Label5 = make<QLabel>(this, QStringLiteral("Label5"), QStringLiteral("Selezionare la rata da unificare e premere OK"),
                          120, 3540, 4560, 285);
    makeAnswerButtons(1680, 3960);
    widgets::Look::apply(this);
}

// The document and the movement must already be set, because the queries started here use them.
// With the movement still empty, the document would be looked up in DOC_ENTRATA.
void frmUnifica::setIDpag(long pagId)
{
    pagId_ = pagId;
    ImpostaDati();
}

void frmUnifica::ImpostaDati()
{
    guarded(QStringLiteral("frmUnifica_ImpostaDati"), [&] {
        // A table name cannot be a bound parameter, so it is chosen between two fixed names. The
        // values are bound.
        const QString table = mov_ == QLatin1String("E") ? QStringLiteral("FATTURE") : QStringLiteral("DOC_ENTRATA");
        ado::Recordset doc = core::queryBound(QStringLiteral("SELECT TIPO, FATT_NUM, DATA_FATT FROM ") + table
                                                  + QStringLiteral(" WHERE FATT_ID=?"),
                                              {vb::Variant(docId_)});
        // A document that is not found leaves the first label as it was, and the loading goes on.
        if (!doc.eof()) {
            const vb::Variant data = doc.fields(2).value();
            Label1->setText(ModDocumenti::DecodeTipoDoc(testo(doc.fields(0).value())) + QStringLiteral(" n° ")
                            + testo(doc.fields(1).value()) + QStringLiteral(" del ")
                            + (data.isNull() ? QString() : vb::Format(data, QStringLiteral("dd/MM/yyyy"))));
        }
        const std::optional<payments::DatiRata> source = payments::leggiRata(pagId_);
        // Leaves the block before the grid is touched, and guarded deals with the error.
        if (!source)
            throw vb::Error(-2147221503, QStringLiteral("Impossibile trovare il valore dati"));
        Label6->setText(QStringLiteral("Unifica la scadenza ")
                        + (source->dataScad ? vb::Format(vb::Variant(*source->dataScad), QStringLiteral("dd/MM/yyyy"))
                                            : QString())
                        + QStringLiteral(" di € ")
                        + vb::Format(vb::Variant(source->importo), QStringLiteral("#,##0.00")) + QStringLiteral(" (")
                        + source->tipo + QStringLiteral(") alla scadenza:"));
        // Kinds compared exactly on both sides: the class of the source
        // decides, and a target is of the same class.
        ado::Recordset rs = core::queryBound(QStringLiteral("SELECT PAG_ID, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR FROM "
                                                            "PAGAMENTI WHERE FATT_ID=? AND MOV_CASSA=? AND NOT PAG_ID=? "
                                                            "AND BLOCCATO=0 AND ")
                                                 + (source->pagata ? QStringLiteral("PAGATO<>0") : QStringLiteral("PAGATO=0"))
                                                 + QStringLiteral(" ORDER BY PAG_ID"),
                                             {vb::Variant(docId_), vb::Variant(mov_), vb::Variant(pagId_)});
        // A source of kind "Rata" is offered "Acconto" and "Saldo" rows as well as other "Rata"
        // rows. A source outside the three is offered whatever kind is outside them too, not just
        // its own.
        const bool classe = contaNelTotale(source->tipo);
        fxg->setRows(1);
        fxg->setCols(4);
        fxg->setFixedRows(1);
        fxg->setFixedCols(0);
        const char* const headings[] = {"ID", "Scadenza", "Importo", "Tipo"};
        // The zero hides the identifier from the user, while textMatrix can still read it.
        const int widths[] = {0, 1200, 1200, 1500};
        for (int c = 0; c < 4; ++c) {
            fxg->setTextMatrix(0, c, QLatin1String(headings[c]));
            fxg->setColWidth(c, widths[c]);
        }
        fxg->setColAlignment(2, widgets::FlexAlign::RightCenter);
        // Fields are read by position, so this loop depends on the column order of the SELECT
        // above.
        for (; !rs.eof(); rs.moveNext()) {
            const QString tipo = testo(rs.fields(3).value());
            if (contaNelTotale(tipo) != classe)
                continue;
            const vb::Variant data = rs.fields(1).value();
            fxg->addItem(testo(rs.fields(0).value()) + QLatin1Char('\t')
                         + (data.isNull() ? QString() : vb::Format(data, QStringLiteral("dd/MM/yyyy")))
                         + QLatin1Char('\t') + vb::Format(rs.fields(2).value(), QStringLiteral("#,##0.00"))
                         + QLatin1Char('\t') + tipo);
        }
        // Only the heading is there, so no candidate passed. The placeholder leaves the identifier
        // cell empty, which makes rataScelta answer 0.
        if (fxg->rows() == 1) {
            fxg->setColWidth(1, 2300);
            fxg->addItem(QStringLiteral("\t[Nessuna scadenza presente!]"));
        }
        // Row 1 exists in either case, thanks to the placeholder. The first candidate is therefore
        // already selected, and Ok without a click answers that one.
        fxg->setRow(1);
        fxg->setCol(0);
        fxg->setRowSel(1);
        fxg->setColSel(3);
        ModGenerale::ColorGrid(fxg, 0xFFFFFF, 0xF0F0F0);
    });
}

// Answers the identifier in the selected row, or 0 for no choice. The heading row is ruled out by
// its position, the placeholder because its empty cell does not convert to a number.
long frmUnifica::rataScelta()
{
    const int row = fxg->rowSel();
    if (row < 1 || row >= fxg->rows())
        return 0;
    bool ok = false;
    const long id = fxg->textMatrix(row, 0).toLong(&ok);
    return ok ? id : 0;
}
