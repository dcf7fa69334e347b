/*
 * Caps the number of characters that the text boxes of the editing windows accept.
 * ImpostaMaxLength finds the window's kind in a table and calls the matching setter. Each setter
 * passes its names and lengths to apply, which finds each box among the form's controls and has
 * setMaxLength limit it by the means its widget type offers. Single-line boxes use their built-in
 * maximum, while multi-line ones get a MultiLineLimit object that stays attached and trims after
 * each change. The two frame setters of the document window are not in the table and have to be
 * called once their frame exists.
 */
#include "core/fieldlengths.h"

#include "core/errorreport.h"
#include "core/formcontrols.h"
#include "core/numberboxes.h"
#include "core/windowkinds.h"
#include "platform/vb/error.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QWidget>

#include <QTextDocument>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

// An entry written with two values, such as {"txtIVA", 4}, keeps index at -1 and means the first
// control of that name.
struct Limit {
    const char* name;
    int length;
    int index = -1;   // the member of a control array, -1 for a single control
};

// Keeps a multi-line text box within its length: what is typed or pasted
// beyond it is refused, wherever the cursor stands.
template <class Edit>
class MultiLineLimit : public QObject {
public:
    // The edit is also the QObject parent, so it deletes this object and edit_ needs no clean-up
    // here.
    MultiLineLimit(Edit* edit, int length) : QObject(edit), edit_(edit), length_(length)
    {
        // The template declares no meta-object of its own, so this name is what limitMultiLine
        // finds the object by; both places must use the same text.
        setObjectName(QStringLiteral("MaxLength"));
        // The change is noted as it happens and trimmed once the text has
        // settled: the document cannot be edited from inside its own change.
        connect(edit->document(), &QTextDocument::contentsChange, this,
                [this](int position, int, int added) { lastChange_ = {position, added}; });
        // Removing the excess changes the text and so calls refuseExcess again; that nested call
        // finds no excess and returns, which ends the recursion.
        connect(edit, &Edit::textChanged, this, &MultiLineLimit::refuseExcess);
        cutEnd();
    }
    void setLength(int length)
    {
        // A shorter length takes effect at once on the text already there; a longer one leaves it
        // as it is.
        length_ = length;
        cutEnd();
    }

private:
    // Counts UTF-16 units, with each line break as one; zero or negative means the text fits.
    int excess() const { return int(edit_->toPlainText().size()) - length_; }

    // The excess is taken out of what was just added.
    void refuseExcess()
    {
        // With a length of 10 and "abcdefgh" in the box, pasting 5 characters at position 3 makes
        // 13, so over is 3 and end is 8. Positions 5 to 8 are removed: the first two pasted
        // characters stay and the old text is untouched.
        const int over = excess();
        if (over <= 0)
            return;
        const auto [position, added] = lastChange_;
        // The cap keeps end inside the text, because QTextCursor ignores a position out of range
        // and the selection would then be wrong.
        const int end = std::min(position + added, int(edit_->toPlainText().size()));
        // The last change added less than the excess, so taking it out would not be enough; the
        // end of the text is cut instead.
        if (end - position < over) {
            cutEnd();
            return;
        }
        QTextCursor cursor(edit_->document());
        cursor.setPosition(end - over);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }

    // A text already too long when the limit is set keeps its beginning.
    void cutEnd()
    {
        // This test also protects short texts: setPosition(length_) past the end is ignored, the
        // cursor would stay at 0 and the selection to the end would erase everything.
        if (excess() <= 0)
            return;
        QTextCursor cursor(edit_->document());
        cursor.setPosition(length_);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }

    Edit* edit_;
    int length_;
    std::pair<int, int> lastChange_{0, 0};   // position and characters added
};

// Reuses the limit already attached, so that setting a length twice replaces it. Two limits on one
// edit would both trim, and a later, longer length would have no effect.
template <class Edit>
void limitMultiLine(Edit* edit, int length)
{
    if (auto* limit = edit->template findChild<MultiLineLimit<Edit>*>(QStringLiteral("MaxLength"),
                                                                       Qt::FindDirectChildrenOnly))
        limit->setLength(length);
    else
        new MultiLineLimit<Edit>(edit, length);
}

void setMaxLength(QWidget* textBox, int length)
{
    // A number box is bounded by its rule: a length would cut a figure
    // written with its thousands points ("1.000" to "1.00") into another.
    if (core::asNumberBox(textBox))
        return;
    // QLineEdit enforces its maximum itself and truncates a longer text. The multi-line edits have
    // no such property, hence the attached object. Any other widget raises, which stops the list
    // in apply.
    if (auto* line = qobject_cast<QLineEdit*>(textBox))
        line->setMaxLength(length);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(textBox))
        limitMultiLine(plain, length);
    else if (auto* rich = qobject_cast<QTextEdit*>(textBox))
        limitMultiLine(rich, length);
    else
        vb::raise(vb::ErrNo::ObjectDoesNotSupport);
}

QWidget* textBoxOf(const QList<QWidget*>& controls, const Limit& limit)
{
    int member = 0;
    for (QWidget* control : controls) {
        if (control->objectName() != QLatin1String(limit.name))
            continue;
        // For {"txtPassword", 100, 1} the first match is member 0 and is passed over, and the
        // second is returned. This relies on controlsOf listing the members in their creation
        // order.
        if (limit.index < 0 || member == limit.index)
            return control;
        ++member;
    }
    // A name not found, or an index beyond the last member, ends here; raise must not return, as
    // there is no control to give back.
    vb::raise(vb::ErrNo::ObjectDoesNotSupport);
}

// Assigns the limits in their order; a missing text box stops there with the
// standard report, the limits already assigned stay.
void apply(QWidget* form, const char* routine, std::initializer_list<Limit> limits)
{
    // The result of guarded is dropped, so a setter does not tell its caller that the list stopped
    // early. If txtCap were missing in ImpostaAnag, the 11 boxes before it would be limited and
    // those after it would not.
    core::guarded(QString::fromLatin1(routine), [&] {
        if (!form)
            vb::raise(vb::ErrNo::ObjectDoesNotSupport);
        const QList<QWidget*> controls = core::controlsOf(form);
        for (const Limit& limit : limits)
            setMaxLength(textBoxOf(controls, limit), limit.length);
    });
}

} // namespace

namespace ModMaxLength {

void ImpostaMaxLength(QWidget* form)
{
    using Setter = void (*)(QWidget*);
    // A new kind of editing window needs a row here as well as its setter; without the row its
    // boxes keep their own limits and nothing is reported.
    static const struct {
        WindowKind window;
        Setter setter;
    } windows[] = {
        {WindowKind::frmDettaglio, ImpostaDett},
        {WindowKind::frmDocEntrata, ImpostaDocE},
        {WindowKind::FrmDocumento, ImpostaDocU},
        {WindowKind::frmImpostazioni, ImpostaImpostaz},
        {WindowKind::frmIntestazReport, ImpostaIntestazReport},
        {WindowKind::frmModAliq, ImpostaAliq},
        {WindowKind::frmModAnag, ImpostaAnag},
        {WindowKind::frmModArt, ImpostaArt},
        {WindowKind::frmModComuni, ImpostaComuni},
        {WindowKind::frmModConto, ImpostaConto},
        {WindowKind::frmModDescrLib, ImpostaDescrLib},
        {WindowKind::frmModPagamenti, ImpostaPag},
        {WindowKind::frmModUte, ImpostaUte},
        {WindowKind::frmNumAnni, ImpostaNum},
    };
    core::guarded(QStringLiteral("ModMaxLength_ImpostaMaxLength"), [&] {
        if (!form)
            vb::raise(vb::ErrNo::ObjectDoesNotSupport);
        // For a window of no known kind the optional is empty and equals no row, so the loop ends
        // without an error.
        const std::optional<WindowKind> kind = windowkinds::of(form);
        for (const auto& window : windows)
            if (kind == window.window) {
                // The setter runs its own guard, so a missing text box is reported under the
                // setter's routine name and not under this one.
                window.setter(form);
                return;
            }
    });
}

void ImpostaDett(QWidget* form)
{
    // Each name must exist even when its control is a number box: textBoxOf raises for a missing
    // one before setMaxLength can pass it over.
    apply(form, "ModMaxLength_ImpostaDett",
          {{"txtNRiga", 2}, {"txtArt_ID", 30}, {"txtAlias", 30}, {"txtDescrizione", 255}, {"txtQuantita", 10},
           {"txtSconto", 8}});
}

void ImpostaDocE(QWidget* form)
{
    apply(form, "ModMaxLength_ImpostaDocE",
          {{"txtNumero", 50}, {"txtAna_ID", 4}, {"txtAlias", 50}, {"txtModPag_ID", 4}, {"txtModPag_Descr", 255},
           {"txtNote", 255}});
}

void ImpostaDocU(QWidget* form)
{
    // Names are compared with their case, so the capital in TxtRiferimento matters. The boxes of
    // the transport and recipient frames must stay out of this list, since a name without a
    // control would stop it when those frames are not built.
    apply(form, "ModMaxLength_ImpostaDocU",
          {{"txtFatt_Num", 4}, {"txtConto_ID", 10}, {"txtLuogo_emiss", 50}, {"TxtRiferimento", 150},
           {"txtModPag_ID", 4}, {"txtDescr_Pag", 255}, {"txtAna_ID", 4}, {"txtAlias", 50}, {"txtD_Ana_ID", 4},
           {"txtV_Ana_ID", 4}, {"txtConsegna_ID", 4}, {"txtDescr_Consegna", 255}});
}

// The parts of the document window built when first needed take their limits
// when they are built; a failure is reported as the window's own.
void ImpostaDocUTrasporto(QWidget* frame)
{
    // Only the controls under frame are searched, so every box named here must lie inside it.
    apply(frame, "ModMaxLength_ImpostaDocU",
          {{"txtV_Alias", 50}, {"txtD_Aspetto", 50}, {"txtD_Colli", 4}, {"txtD_Peso", 4}, {"txtD_Annotazioni", 255}});
}

void ImpostaDocUDestinatario(QWidget* frame)
{
    apply(frame, "ModMaxLength_ImpostaDocU", {{"txtD_Alias", 50}});
}

void ImpostaImpostaz(QWidget* form)
{
    apply(form, "ModMaxLength_ImpostaImpostaz",
          {{"txtPaese", 50}, {"txtRegione", 50}, {"txtProvincia", 50}, {"txtComune", 50}, {"txtStm_Comune", 50},
           {"txtPeriodoScadenzario", 50}});
}

void ImpostaIntestazReport(QWidget* form)
{
    apply(form, "ModMaxLength_ImpostaIntestazReport",
          {{"txtSocieta", 255}, {"txtLogo_Testo", 255}, {"txtPie_di_Pagina1", 255}, {"txtPie_di_Pagina2", 255},
           {"txtPie_di_Pagina3", 255}});
}

void ImpostaAliq(QWidget* form)
{
    // Lengths belong to the window, not to the name: txtDescrizione takes 150 characters here, 255
    // in ImpostaArt and 50 in ImpostaConto.
    apply(form, "ModMaxLength_ImpostaAliq", {{"txtIVA", 4}, {"txtDescrizione", 150}});
}

void ImpostaAnag(QWidget* form)
{
    apply(form, "ModMaxLength_ImpostaAnag",
          {{"txtAlias", 50}, {"txtCognome", 50}, {"txtNome", 50}, {"txtRagione_sociale", 150},
           {"txtPartita_iva", 11}, {"txtCodice_fiscale", 16}, {"txtModPag_ID", 4}, {"txtSconto", 8},
           {"txtUfficio", 150}, {"txtIndirizzo", 50}, {"txtNCivico", 10}, {"txtCap", 10}, {"txtCitta", 30},
           {"txtProvincia", 2}, {"txtRegione", 2}, {"txtPaese", 3}, {"txtNumero", 25}, {"txtDescrizione", 100}});
}

void ImpostaArt(QWidget* form)
{
    apply(form, "ModMaxLength_ImpostaArt", {{"txtArt_ID", 30}, {"txtDescrizione", 255}, {"txtAlias", 30}});
}

void ImpostaComuni(QWidget* form)
{
    apply(form, "ModMaxLength_ImpostaComuni",
          {{"txtSigla_Paese", 3}, {"txtSigla_Regione", 2}, {"txtSigla_Provincia", 2}, {"txtNome_Comune", 50},
           {"txtCap", 10}});
}

void ImpostaConto(QWidget* form)
{
    apply(form, "ModMaxLength_ImpostaConto", {{"txtConto_ID", 10}, {"txtChar_Separazione", 5}, {"txtDescrizione", 50}});
}

void ImpostaDescrLib(QWidget* form)
{
    // Differs from ImpostaArt only in txtAlias, 10 against 30, so the two lists cannot be shared.
    apply(form, "ModMaxLength_ImpostaDescrLib", {{"txtArt_ID", 30}, {"txtDescrizione", 255}, {"txtAlias", 10}});
}

void ImpostaPag(QWidget* form)
{
    apply(form, "ModMaxLength_ImpostaPag", {{"txtConto_bancario", 50}, {"txtNote", 255}});
}

void ImpostaUte(QWidget* form)
{
    // The two boxes share one objectName; without the indexes 0 and 1 both entries would find the
    // first and the second would stay unlimited.
    apply(form, "ModMaxLength_ImpostaUte", {{"txtLogin", 10}, {"txtPassword", 100, 0}, {"txtPassword", 100, 1}});
}

void ImpostaNum(QWidget* form)
{
    apply(form, "ModMaxLength_ImpostaNum", {{"txtF", 4}, {"txtN", 4}, {"txtR", 4}, {"txtB", 4}, {"txtP", 4}, {"txtO", 4}});
}

} // namespace ModMaxLength
