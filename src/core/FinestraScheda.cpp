#include "core/FinestraScheda.h"

#include "core/childwindows.h"
#include "core/controls.h"
#include "core/errorreport.h"
#include "core/globals.h"
#include "core/helppages.h"
#include "core/levelgate.h"
#include "core/menustate.h"
#include "core/numberboxes.h"
#include "core/numberkeys.h"
#include "core/messageboxes.h"
#include "core/placement.h"
#include "core/query.h"
#include "core/workingmode.h"
#include "platform/vb/strings.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/typingend.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace {
// The key filter a field was given (Tasti), kept on the field itself.
const char* const TastiProperty = "lorvoTasti";
} // namespace

FinestraScheda::FinestraScheda(const QString& name, int width, int height, long guida, QWidget* parent)
    : QWidget(parent), guida_(guida)
{
    setObjectName(name);
    Forms::add(this);
    setAutoFillBackground(true);
    ModGenerale::SetBackColor(this, ModGenerale::BackColor(this));
    setFixedSize(widgets::twips(width), widgets::twips(height));
    ripristinaPosizione();
    // Shown as a child window for the first time: the placement goes to its
    // frame.
    childwindows::followActivationFromFirstShow(this, [this] { Form_Activate(); }, [this] {
        if (childwindows::isChild(this))
            ripristinaPosizione();
    });
    // Connected before any list's: the key stored is told before the list
    // reloads and closes the editor.
    connect(this, &FinestraScheda::salvato, this, [this] { seguiChiave(); });
}

void FinestraScheda::ripristinaPosizione()
{
    // The size is the design's whatever was stored: only the position and
    // the state come back.
    const QSize size = this->size();
    ModGenerale::GetSettingsForm(this, QStringLiteral("0"), QString(), QString(),
                                 QString::number(widgets::toTwips(size.width())),
                                 QString::number(widgets::toTwips(size.height())));
    setFixedSize(size);
    if (auto* frame = parentWidget(); frame && childwindows::isChild(this))
        frame->adjustSize();
}

FinestraScheda::FinestraScheda(WindowKind kind, int width, int height, long guida, QWidget* parent)
    : FinestraScheda(windowkinds::name(kind), width, height, guida, parent)
{
    windowkinds::mark(this, kind);
}

FinestraScheda::~FinestraScheda()
{
    Forms::remove(this);
}

QString FinestraScheda::routine(const char* member) const
{
    return objectName() + QLatin1Char('_') + QLatin1String(member);
}

void FinestraScheda::rifiuta(const QString& message, const QString& title)
{
    ModDocumenti::MsgErrore(message, title);
    salvaFallito_ = true;
}

void FinestraScheda::rifiutaCampo(const QLineEdit* box, const QString& message, const QString& title)
{
    core::refuseBox(box, message, title);
    salvaFallito_ = true;
}

void FinestraScheda::EsciSenzaSalvare()
{
    core::guarded(routine("EsciSenzaSalvare"), [&] {
        modoInterrotto_ = operazione_;
        operazione_ = QStringLiteral("vis");
        if (!childwindows::close(this) && operazione_ == QLatin1String("vis"))
            operazione_ = modoInterrotto_;   // still open: still editing
        modoInterrotto_.clear();
    });
}

bool FinestraScheda::scritturaConsentita()
{
    return levelgate::allowChange();
}

bool FinestraScheda::chiedeSalvataggio() const
{
    return modificato_ && ModGlobali::LivelloUtente != 1;
}

// ---------------------------------------------------------------------------
// The record held

void FinestraScheda::setTabella(const QString& tabella, const QString& campoChiave)
{
    tabella_ = tabella;
    campoChiave_ = campoChiave;
}

bool FinestraScheda::holds(const core::DataChange& change) const
{
    return change.touchesRecord(core::RecordRef{tabella_, operazione_ == QLatin1String("ins") ? QString() : chiaveMostrata()});
}

bool FinestraScheda::settle(const core::DataChange& change)
{
    if (!chiedeSalvataggio())
        return true;
    const QString question = change.domanda.isEmpty() ? domandaSalvataggio() : change.domanda;
    if (ModDocumenti::YesNO(question, titoloSalvataggio()) != 6)
        return false;
    // The save may close the editor (its list closes it once saved). A key
    // retyped and stored moves the record the change names with it.
    const QPointer<FinestraScheda> self(this);
    chiaveChiesta_ = operazione_ == QLatin1String("ins") ? QString() : chiaveMostrata();
    Salva();
    if (self)
        chiaveChiesta_.clear();
    return !self || (!salvaFallito_ && !modificato_);
}

void FinestraScheda::seguiChiave()
{
    if (chiaveChiesta_.isEmpty() || tabella_.isEmpty())
        return;
    core::recordRekeyed(core::RecordRef{tabella_, chiaveChiesta_}, core::RecordRef{tabella_, chiaveMostrata()});
    chiaveChiesta_.clear();
}

bool FinestraScheda::recordPresente() const
{
    const QString key = chiaveMostrata();
    if (tabella_.isEmpty() || campoChiave_.isEmpty() || key.isEmpty() || operazione_ == QLatin1String("ins"))
        return true;
    // Table and field are the program's own names, never typed text.
    return core::valueBound(QStringLiteral("SELECT COUNT(*) FROM ") + tabella_ + QStringLiteral(" WHERE ") + campoChiave_
                                + QStringLiteral("=?"),
                            {key})
               .toLong()
        > 0;
}

bool FinestraScheda::salvaSeEliminato(const QString& avviso)
{
    if (operazione_ != QLatin1String("mod") || recordPresente())
        return true;
    const QString domanda = avviso + vb::vbCrLf + QStringLiteral("Salvare di nuovo i dati?") + vb::vbCrLf
                            + QStringLiteral("Sì: i dati sono salvati come nuovi. No: la finestra si chiude senza salvare.");
    if (ModDocumenti::YesNO(domanda, titoloSalvataggio()) == 6) {
        operazione_ = QStringLiteral("ins");
        return true;
    }
    salvaFallito_ = false;
    azzeraModificato();
    if (!chiusura_)
        EsciSenzaSalvare();
    return false;
}

void FinestraScheda::reload(const core::DataChange&)
{
    if (recordPresente())
        return;
    azzeraModificato();
    EsciSenzaSalvare();
}

// ---------------------------------------------------------------------------
// Fields

void FinestraScheda::campo(QWidget* field, Tasti tasti)
{
    field->setProperty(TastiProperty, int(tasti));
    field->installEventFilter(this);
    // A save or another command given while the user is still in the field
    // runs its leave rules first.
    widgets::watchLeaving(field, [this, field](widgets::Ending) {
        campoLasciato(field);
        return true;
    });
    const auto changed = [this] { segnaModificato(); };
    if (auto* box = qobject_cast<QLineEdit*>(field))
        connect(box, &QLineEdit::textChanged, this, changed);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(field))
        connect(text, &QPlainTextEdit::textChanged, this, changed);
    else if (auto* list = qobject_cast<QComboBox*>(field))
        connect(list, &QComboBox::currentIndexChanged, this, changed);
}

bool FinestraScheda::filtraTasto(QLineEdit* box, QKeyEvent* event)
{
    const auto tasti = Tasti(box->property(TastiProperty).toInt());
    // A number box filters as every number box does: the point is typed as
    // it is (the number reader tells a thousands point from a decimal one),
    // the keypad's decimal key types a comma.
    if (tasti == Tasti::Numeri)
        return core::filterNumberKey(box, event, true);
    if (event->text().isEmpty() || tasti == Tasti::Tutti)
        return false;
    const int typed = event->text().at(0).unicode();
    if (typed < 32 && typed != 8)
        return false;   // Enter, Tab and the other control keys keep their own meaning
    const int keyAscii = ModGenerale::ActivateCapsLock(typed);
    if (keyAscii == typed)
        return false;
    if (keyAscii != 0)
        box->insert(QString(QChar(char16_t(keyAscii))));
    return true;
}

bool FinestraScheda::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QWidget*>(watched);
    if (!field || !field->property(TastiProperty).isValid())
        return QWidget::eventFilter(watched, event);
    auto* box = qobject_cast<QLineEdit*>(field);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (box)
            ModGenerale::SelectText(box);
        else if (auto* text = qobject_cast<QPlainTextEdit*>(field))
            text->selectAll();
        ModGenerale::AttivaCampo(field, true);
        break;
    case QEvent::FocusOut:
        ModGenerale::AttivaCampo(field, false);
        widgets::typingLeft(field);
        break;
    case QEvent::KeyPress:
        return box && filtraTasto(box, static_cast<QKeyEvent*>(event));
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Window events

void FinestraScheda::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        core::help().CaricaGuida(guida_);
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void FinestraScheda::Form_Activate()
{
    core::menus().ImpostaMenu(this);
    if (!riempita_)
        riempita_ = primaAttivazione();
}

void FinestraScheda::closeEvent(QCloseEvent* event)
{
    // Closed while editing (its close box), the field the user is still in
    // is left first, so that the question and its save take what leaving it
    // shows. A window that stopped editing (cancelled, saved, its record
    // gone) leaves nothing.
    if (operazione_ != QLatin1String("vis") && !widgets::finishTypingInFocus(this)) {
        event->ignore();
        return;
    }
    if (chiedeSalvataggio()
        && ModDocumenti::YesNO(domandaSalvataggio(), titoloSalvataggio()) == 6) {
        // A save asked while leaving writes the record as the window was
        // editing it (a new one is added), not in the leaving mode.
        if (!modoInterrotto_.isEmpty())
            operazione_ = modoInterrotto_;
        chiusura_ = true;
        Salva();
        chiusura_ = false;
        if (salvaFallito_) {
            event->ignore();
            return;
        }
    }
    chiudiRecordset();
    ModGenerale::SaveSettingsForm(this);
    Forms::remove(this);
    core::menus().ImpostaMenuDopoChiusura(this);
    event->accept();
}
