// Windows found by their tags, members called on a window that may lack
// them, and the first steps of a pick from a list window.

#include "core/documentwindow.h"
#include "core/pickprotocol.h"
#include "core/recordwindow.h"
#include "core/windowidentity.h"
#include "core/windowkinds.h"
#include "core/workingmode.h"
#include "platform/vb/error.h"

#include "support/errorexpect.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>

namespace {

// A window of the kind its name tells (none for a name of no kind), with a
// document's mode and lock, which it answers from.
class Kind : public QWidget, public RecordWindow, public DocumentWindow {
public:
    // A name that windowkinds knows also marks the widget with that kind. With any other name,
    // such as frmmodanag, the widget gets the name but no kind, and SceltaDaElenco::accetta
    // refuses it.
    explicit Kind(const QString& name, const QString& mode = QStringLiteral("mod"), bool lockedAtStart = false)
        : locked(lockedAtStart), mode_(mode)
    {
        setObjectName(name);
        if (const std::optional<WindowKind> kind = windowkinds::named(name))
            windowkinds::mark(this, *kind);
    }
    // Of the two calls tried on this class, only Salva is overridden. Annulla stays as
    // RecordWindow has it, and the test of error 438 depends on that: an override added here would
    // break it.
    void Salva() override { ++saves; }
    bool soloVisione() const override { return mode_ == QLatin1String("vis"); }
    bool bloccato() const override { return locked; }
    int saves = 0;
    bool locked;

private:
    QString mode_;
};

class WindowsTest : public ::testing::Test {
protected:
    WindowsTest()
    {
        main_.setCentralWidget(area_);
        Forms::add(&main_);
        main_.show();
    }
    ~WindowsTest() override
    {
        // This body runs before main_ is destroyed, and main_ takes its child windows with it, so
        // each window leaves Forms while it still exists.
        for (QWidget* window : Forms::loaded())
            Forms::remove(window);
    }
    // The caption is set to the tag because FormExist gives back a caption: with both equal, a
    // test can compare the result with the tag it asked for. Without a tag, the object name serves
    // for both.
    QWidget* open(QWidget* window, const QString& tag = {})
    {
        window->setWindowTitle(tag.isEmpty() ? window->objectName() : tag);
        Forms::setTag(window, tag.isEmpty() ? window->objectName() : tag);
        area_->addSubWindow(window)->show();
        area_->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
        Forms::add(window);
        return window;
    }

    QMainWindow main_;
    QMdiArea* area_ = new QMdiArea;
};

// Read as a pattern, account 0*1 would also match 0%1. That window is opened later and FormExist
// prefers the last one loaded, so the lookup would return the wrong caption.
TEST_F(WindowsTest, DocumentTagsWithPatternCharactersFindTheirOwnWindowOnly)
{
    const QStringList accounts = {QStringLiteral("001"), QStringLiteral("0*1"), QStringLiteral("00?"),
                                  QStringLiteral("#01"), QStringLiteral("[0]01"), QStringLiteral("0%1")};
    for (const QString& account : accounts)
        open(new Kind(QStringLiteral("FrmDocumento")), windowtags::documento(7, QStringLiteral("F"), account));
    for (const QString& account : accounts) {
        const QString tag = windowtags::documento(7, QStringLiteral("F"), account);
        EXPECT_EQ(ModDocumenti::FormExist(tag), tag);
    }
    // Incoming and outgoing documents with the same id are told apart.
    EXPECT_EQ(ModDocumenti::FormExist(windowtags::documentoEntrata(7, QStringLiteral("F"), QStringLiteral("001"))),
              QString());
}

// The 438 cases differ in what is lacking: a window with the protocol but no Annulla of its own, a
// plain widget without the protocol, and no window at all. A call that works gives 0.
TEST_F(WindowsTest, AMissingMemberOrProtocolRaises438)
{
    Kind saving(QStringLiteral("frmModArt"));
    QWidget plain;
    EXPECT_EQ(errorNumberOf([&] { windowmembers::as<RecordWindow>(&saving).Salva(); }), 0);
    EXPECT_EQ(saving.saves, 1);
    EXPECT_EQ(errorNumberOf([&] { windowmembers::as<RecordWindow>(&saving).Annulla(); }), 438);
    EXPECT_EQ(errorNumberOf([&] { windowmembers::as<RecordWindow>(&plain).Salva(); }), 438);
    EXPECT_EQ(errorNumberOf([&] { windowmembers::as<RecordWindow>(nullptr).Salva(); }), 438);
}

TEST(WindowKinds, EachKindHasItsOwnNameAndAWindowIsKnownByTheKindItWasGiven)
{
    QSet<QString> names;
    int kinds = 0;
    // The kinds are walked from 0 until one has no name, so their values must follow each other
    // without a gap; a nameless one in the middle would leave the rest unchecked.
    for (; !windowkinds::name(WindowKind(kinds)).isEmpty(); ++kinds) {
        const WindowKind kind = WindowKind(kinds);
        const QString name = windowkinds::name(kind);
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names.insert(name);
        EXPECT_EQ(windowkinds::named(name), kind) << name.toStdString();
    }
    // Without this, an empty name for kind 0 would end the loop at once and the loop would pass
    // having checked nothing.
    EXPECT_GT(kinds, 0);
    EXPECT_EQ(windowkinds::named(QStringLiteral("frmdocumento")), std::nullopt) << "capital letters count";
    EXPECT_EQ(windowkinds::named(QString()), std::nullopt);

    // The kind goes with the window, not with its name.
    QWidget marked;
    windowkinds::mark(&marked, WindowKind::frmPagFiltro);
    EXPECT_EQ(marked.objectName(), QStringLiteral("frmPagFiltro"));
    EXPECT_EQ(windowkinds::of(&marked), WindowKind::frmPagFiltro);
    EXPECT_TRUE(windowkinds::is(&marked, WindowKind::frmPagFiltro));
    EXPECT_FALSE(windowkinds::is(&marked, WindowKind::frmDocFiltro));
    QWidget named;
    named.setObjectName(QStringLiteral("frmPagFiltro"));
    EXPECT_EQ(windowkinds::of(&named), std::nullopt);
    EXPECT_EQ(windowkinds::of(nullptr), std::nullopt);
    EXPECT_FALSE(SceltaDaElenco::accetta(SceltaDaElenco::Scelta::MezPag, &named));
    EXPECT_TRUE(SceltaDaElenco::accetta(SceltaDaElenco::Scelta::MezPag, &marked));
}

TEST(PickAcceptance, EachListAcceptsItsWindowsOnly)
{
    using SceltaDaElenco::Scelta;
    struct Case {
        Scelta scelta;
        const char* window;
        const char* mode;
        bool accepted;
    };
    // The mode counts for some picks only: FrmDocumento takes an Articolo even in vis, but a
    // Consegna in mod and not in vis. In the last row frmmodanag, in small letters, names no kind,
    // so the window is refused.
    const Case cases[] = {
        {Scelta::Articolo, "frmDettaglio", "mod", true},   {Scelta::Articolo, "FrmDocumento", "vis", true},
        {Scelta::DescrLib, "frmDocEntrata", "mod", false}, {Scelta::Anagrafica, "FrmDocumento", "ins", true},
        {Scelta::Anagrafica, "frmDocEntrata", "vis", false}, {Scelta::Anagrafica, "frmStampe", "", true},
        {Scelta::Anagrafica, "frmModAnag", "mod", false},  {Scelta::ModalPag, "frmModAnag", "mod", true},
        {Scelta::ModalPag, "frmPagFiltro", "", false},     {Scelta::MezPag, "frmPagFiltro", "", true},
        {Scelta::MezPag, "FrmDocumento", "mod", false},    {Scelta::Consegna, "FrmDocumento", "mod", true},
        {Scelta::Consegna, "FrmDocumento", "vis", false},  {Scelta::Consegna, "frmDocEntrata", "mod", false},
        {Scelta::Prodotto, "frmModAnag", "mod", true},     {Scelta::Comune, "frmmodanag", "mod", false},
    };
    for (const Case& c : cases) {
        Kind window(QString::fromLatin1(c.window), QString::fromLatin1(c.mode));
        EXPECT_EQ(SceltaDaElenco::accetta(c.scelta, &window), c.accepted) << c.window << " " << c.mode;
    }
    EXPECT_FALSE(SceltaDaElenco::accetta(Scelta::Articolo, nullptr));
}

// A refusal ends in two ways. If the window underneath does not take this kind of pick, the list
// is brought back in front; if it does but is locked, the document stays in front. Both return
// false, so the active window tells them apart.
TEST_F(WindowsTest, PickGoesToTheWindowUnderneathOrTheListComesBack)
{
    using SceltaDaElenco::Scelta;
    auto* document = new Kind(QStringLiteral("FrmDocumento"));
    open(document, QStringLiteral("FrmDocumento_1_F_001"));
    // Opened last, the list lies above the document. It serves all three picks, since the choice
    // is passed to prepara apart from the list.
    QWidget* list = open(new Kind(QStringLiteral("frmMezPag")));
    // The document does not take payment means: the list comes back.
    EXPECT_FALSE(SceltaDaElenco::prepara(list, Scelta::MezPag));
    EXPECT_EQ(Forms::activeChild(), list);
    // It takes payment terms: the document is now the active window.
    EXPECT_TRUE(SceltaDaElenco::prepara(list, Scelta::ModalPag));
    EXPECT_EQ(Forms::activeChild(), document);
    // A locked document takes no article; the list stays behind.
    Forms::ZOrder(list, 0);
    // Articolo is a pick FrmDocumento accepts, so the false that follows comes from the lock.
    document->locked = true;
    EXPECT_FALSE(SceltaDaElenco::prepara(list, Scelta::Articolo));
    EXPECT_EQ(Forms::activeChild(), document);
}

// main_ is registered in Forms too, but it does not count as a window underneath that could
// receive the pick.
TEST_F(WindowsTest, PickWithTheListAloneDoesNothing)
{
    QWidget* list = open(new Kind(QStringLiteral("frmAnagrafica")));
    EXPECT_FALSE(SceltaDaElenco::prepara(list, SceltaDaElenco::Scelta::Anagrafica));
    EXPECT_EQ(Forms::activeChild(), list);
}

} // namespace
