/*
 * Loads an entry's addresses and contacts from the database into one grid and keeps the user's
 * edits there as marks until righe() hands the rows over. Column 1 drives the logic: R, IC, C and
 * S rows form an address block, A rows are the entry's own contacts, and N, M or E is put in front
 * for new, changed or deleted. Both views show the same rows with other heights, so switching
 * reloads nothing. Formatting works on the current selection, so many methods move the current
 * row, and GrigliaAttiva must be false meanwhile to keep fxgRec_RowColChange from reacting.
 */
#include "registry/griglierecapiti.h"

#include "core/icons.h"
#include "core/query.h"
#include "core/sqlliterals.h"
#include "platform/ado/recordset.h"
#include "platform/ui/colors.h"
#include "platform/widgets/flexgrid.h"

namespace registry {

namespace {

constexpr int VisibleHeight = 255;
constexpr int SeparatorHeight = 50;

const QColor HeadingBack = ui::toQColor(0xE0C9D2);
const QColor SeparatorBack = ui::toQColor(0x800080);
const QColor Highlight = ui::toQColor(0x80FFFF);
const QColor Ordinary = ui::toQColor(0xFFFFFF);

// A row the user added, changed or marked for deletion.
constexpr long NewText = 0x808000;       // the desktop colour of the old system
constexpr long ChangedText = 0xFF0000;
constexpr long DeletedText = 0xFF;

QString textOf(const vb::Variant& value)
{
    return ModGenerale::IsBlank(value) ? QString() : value.toString();
}

// Column 2 stays blank because CaricaDatiRubr writes its title there separately. Tipo appears
// twice because unisciTipo merges columns 5 and 6.
QStringList headingCells()
{
    return {QStringLiteral("ID"), QStringLiteral("IC"), {}, QStringLiteral("Nome"), QStringLiteral("Numero"),
            QStringLiteral("Tipo"), QStringLiteral("Tipo"), {}, {}, {}, {}};
}

// The row shown where there is nothing to list. Its text goes in column 3 for an address and in
// column 4 for a contact, and later code recognises the row by exactly that text in that column,
// so the two must stay in step.
QStringList placeholder(const QString& kind)
{
    QStringList cells(GridColumns);
    cells[1] = kind;
    if (kind == QLatin1String("R"))
        cells[3] = nessunRecapito();
    else
        cells[4] = nessunContatto();
    return cells;
}

QStringList separatorCells()
{
    QStringList cells(GridColumns);
    cells[1] = QStringLiteral("S");
    return cells;
}

} // namespace

GrigliaRecapiti::GrigliaRecapiti(widgets::FlexGrid* grid) : g_(grid) {}

QString GrigliaRecapiti::codice(int row) const
{
    return g_->textMatrix(row, 1);
}

QString GrigliaRecapiti::cella(int row, int col) const
{
    return g_->textMatrix(row, col);
}

int GrigliaRecapiti::ultimaRiga() const
{
    return g_->rows() - 1;
}

// The cells travel as one string split at tabs, so a tab inside a value would push the cells after
// it to the right. Inserting at an index moves the rows from there on down, which makes row
// numbers found earlier stale.
void GrigliaRecapiti::aggiungi(const QStringList& cells, int index)
{
    g_->addItem(cells.join(QLatin1Char('\t')), index);
}

void GrigliaRecapiti::selezionaRiga(int row)
{
    g_->setRow(row);
    g_->setCol(0);
    g_->setColSel(g_->cols() - 1);
}

// The previous guard value is put back rather than true, so this can run inside code that already
// holds the highlight off. The current row stays on the coloured row; a caller that needs another
// one must set it again.
void GrigliaRecapiti::coloraTesto(int row, long colour)
{
    const bool guard = GrigliaAttiva;
    GrigliaAttiva = false;
    selezionaRiga(row);
    g_->setCellForeColor(ui::toQColor(colour));
    GrigliaAttiva = guard;
}

void GrigliaRecapiti::marcaEliminata(int row)
{
    const bool guard = GrigliaAttiva;
    GrigliaAttiva = false;
    selezionaRiga(row);
    g_->setCellFontStrikeThrough(true);
    g_->setCellForeColor(ui::toQColor(DeletedText));
    GrigliaAttiva = guard;
}

// Contact rows hold the same kind text in columns 5 and 6, so that merging shows it once across
// both. Merging is switched on row by row, hence the call for each contact added.
void GrigliaRecapiti::unisciTipo(int row)
{
    g_->setMergeCells(widgets::FlexMerge::RestrictRows);
    g_->setMergeRow(row, true);
    g_->setMergeCol(5, true);
    g_->setMergeCol(6, true);
}

// Each address becomes a block: its R row, the heading and contacts from CaricaDatiRubr, then a
// separator. In the address view, a first address with two contacts takes rows 1 to 5 as R, IC, C,
// C, S. The inner joins return an address once for each kind linked to it and leave out one that
// has none.
void GrigliaRecapiti::CaricaDatiRec(long anaId)
{
    ado::Recordset rs = core::queryBound(QStringLiteral("SELECT R.*,  T.DESCRIZIONE  FROM (RECAPITI R"
                                                        " INNER JOIN R_REC_TIPO TR ON R.REC_ID=TR.REC_ID)"
                                                        " INNER JOIN TIPO T ON TR.TIPO_ID=T.TIPO_ID WHERE ANA_ID=?"),
                                         {vb::Variant(anaId)});
    GrigliaAttiva = false;
    g_->setRow(0);
    g_->setBackColorBkg(ui::toQColor(0xCAA2B3));
    g_->setRowHeight(0, g_->rowHeight(0) * 2);
    if (rs.eof()) {
        aggiungi(placeholder(QStringLiteral("R")));
    } else {
        static const char* const fields[] = {"UFFICIO", "INDIRIZZO", "NCIVICO", "CITTA", "CAP",
                                             "PROVINCIA", "REGIONE", "PAESE"};
        for (; !rs.eof(); rs.moveNext()) {
            const long recId = rs.fields(QStringLiteral("REC_ID")).value().toLong();
            QStringList cells = {QString::number(recId), QStringLiteral("R"),
                                 textOf(rs.fields(QStringLiteral("DESCRIZIONE")).value())};
            for (const char* field : fields)
                cells << textOf(rs.fields(QString::fromLatin1(field)).value());
            aggiungi(cells);
            CaricaDatiRubr(anaId, recId, 0);
            aggiungi(separatorCells());
        }
        g_->setCol(0);
        g_->setRow(1);
    }
    g_->setColSel(g_->cols() - 1);
    GrigliaAttiva = true;
}

// The view flag, not recId, decides the code of the rows: A without a heading in the contacts
// view, C under an IC heading otherwise, so the view must be right before loading. In the address
// view with a row given, the heading goes to row + 1 and each contact to row + 2, pushing the
// earlier ones down: under row 5 the heading is row 6 and the contact read last ends in row 7.
void GrigliaRecapiti::CaricaDatiRubr(long anaId, long recId, int row)
{
    const QString kind = vistaRubrica_ ? QStringLiteral("A") : QStringLiteral("C");
    ado::Recordset rs =
        core::queryBound(QStringLiteral("SELECT R.*,  T.DESCRIZIONE  FROM RUBRICA R"
                                        " INNER JOIN TIPO T ON R.TIPO_ID=T.TIPO_ID WHERE ANA_ID=? AND REC_ID=?"),
                         {vb::Variant(anaId), vb::Variant(recId)});
    const bool guard = GrigliaAttiva;
    const auto add = [&](const QStringList& cells, int offset) {
        if (row < 1)
            aggiungi(cells);
        else
            aggiungi(cells, row + offset);
    };
    if (kind == QLatin1String("C")) {
        add(headingCells(), 1);
        GrigliaAttiva = false;
        const int heading = row < 1 ? ultimaRiga() : row + 1;
        g_->setRow(heading);
        g_->setCol(2);
        g_->setText(QStringLiteral("   Contatti"));
        g_->setCellAlignment(widgets::FlexAlign::CenterCenter);
        selezionaRiga(heading);
        g_->setCellBackColor(HeadingBack);
        g_->setCellFontBold(true);
        unisciTipo(heading);
    }
    if (rs.eof()) {
        add(placeholder(kind), 2);
    } else {
        for (; !rs.eof(); rs.moveNext()) {
            // Both RUBRICA and TIPO supply a DESCRIZIONE, so the qualified names keep the
            // contact's name apart from its kind.
            const QString kindText = textOf(rs.fields(QStringLiteral("T.DESCRIZIONE")).value());
            add({rs.fields(QStringLiteral("RUBR_ID")).value().toString(), kind, {},
                 textOf(rs.fields(QStringLiteral("R.DESCRIZIONE")).value()),
                 textOf(rs.fields(QStringLiteral("NUMERO")).value()), kindText, kindText, {}, {}, {}, {}},
                2);
            unisciTipo(row < 1 ? ultimaRiga() : row + 2);
        }
    }
    if (!vistaRubrica_)
        ImpostaImgRami();
    GrigliaAttiva = guard;
}

// Walks the current row through the grid without restoring it or setting the guard, so the caller
// must hold GrigliaAttiva false and put the row back where it matters.
void GrigliaRecapiti::CancellaImgRami()
{
    g_->setCol(2);
    for (int row = 1; row < g_->rows(); ++row) {
        g_->setRow(row);
        g_->setColSel(2);
        g_->setCellPicture(QPixmap());
    }
}

// Pictures are cleared and set afresh for the whole grid, because adding a contact can change
// which one is the last of its block.
void GrigliaRecapiti::ImpostaImgRami()
{
    const int current = g_->row();
    const bool guard = GrigliaAttiva;
    GrigliaAttiva = false;
    CancellaImgRami();
    const auto picture = [this](int row, const char* key) {
        g_->setRow(row);
        g_->setCol(2);
        g_->setColSel(2);
        g_->setCellPicture(modEnumResIcons::GetPictureRes(QString::fromLatin1(key), 32, 4));
        g_->setCellPictureAlignment(widgets::FlexAlign::LeftCenter);
    };
    // A contact first gets #17; a following row that is neither heading nor contact shows that it
    // was the last one and changes it to #33. With R, IC, C, C, S in rows 1 to 5, rows 3 and 4 get
    // #17, then row 5 turns row 4 into #33. The test on row - 1 keeps the title row out.
    for (int row = 1; row < g_->rows(); ++row) {
        const QString code = codice(row);
        if (code.contains(QLatin1String("IC")))
            picture(row, "#59");
        else if (codeHas(code, QStringLiteral("C")))
            picture(row, "#17");
        else if (row - 1 > 0 && codeHas(codice(row - 1), QStringLiteral("C")) && !codice(row - 1).contains(QLatin1String("IC")))
            picture(row - 1, "#33");
    }
    // A contact in the last row of the grid has no row after it to trigger that change.
    const int last = ultimaRiga();
    if (last > 0 && codeHas(codice(last), QStringLiteral("C")) && !codice(last).contains(QLatin1String("IC")))
        picture(last, "#33");
    g_->setRow(current);
    GrigliaAttiva = guard;
}

// Hides the A rows and gives the others their height. Deleted rows are not hidden; they stay in
// sight, struck through.
void GrigliaRecapiti::VisRecapiti()
{
    static const char* const titles[] = {"ID", "Codice", "Tipo", "Ufficio", "Indirizzo", "Num. civico",
                                         "Città", "Cap", "Prov.", "Reg.", "Paese"};
    static const int widths[] = {0, 0, 1300, 2300, 2300, 600, 1000, 600, 500, 500, 600};
    GrigliaAttiva = false;
    g_->setMergeRow(0, false);
    g_->setMergeCol(4, false);
    g_->setMergeCol(5, false);
    for (int col = 0; col < GridColumns; ++col) {
        g_->setTextMatrix(0, col, QString::fromUtf8(titles[col]));
        g_->setColWidth(col, widths[col]);
    }
    g_->setColAlignment(4, widgets::FlexAlign::LeftCenter);
    for (int row = 1; row < g_->rows(); ++row) {
        const QString code = codice(row);
        g_->setRowHeight(row, codeHas(code, QStringLiteral("A")) ? 0
                                  : codeHas(code, QStringLiteral("S")) ? SeparatorHeight : VisibleHeight);
    }
    ImpostaImgRami();
    // Going to row 0 with the guard off makes the move to the first visible row, done with the
    // guard on, a change of row that the highlight can follow.
    g_->setRow(0);
    GrigliaAttiva = true;
    g_->setRow(CercaPrimaRigaVis(1));
    vistaRubrica_ = false;
}

// Flattens the grid into one list of contacts, those of the addresses included: address rows,
// separators, headings and the "no contact" rows of addresses get the height 0. A contact that
// already has a height keeps it.
void GrigliaRecapiti::VisRubrica()
{
    static const char* const titles[] = {"ID", "Codice", "", "Nome", "Contatto", "Tipo", "Tipo", "", "", "", ""};
    static const int widths[] = {0, 0, 0, 2300, 2300, 600, 1000, 600, 500, 500, 600};
    GrigliaAttiva = false;
    CancellaImgRami();
    for (int col = 0; col < GridColumns; ++col) {
        g_->setTextMatrix(0, col, QString::fromUtf8(titles[col]));
        g_->setColWidth(col, widths[col]);
    }
    g_->setColAlignment(4, widgets::FlexAlign::LeftCenter);
    unisciTipo(0);
    for (int row = 1; row < g_->rows(); ++row) {
        const QString code = codice(row);
        if (codeHas(code, QStringLiteral("R")) || codeHas(code, QStringLiteral("S")) || code.contains(QLatin1String("IC")))
            g_->setRowHeight(row, 0);
        else if (codeHas(code, QStringLiteral("A")))
            g_->setRowHeight(row, VisibleHeight);
        else if (cella(row, 4) == nessunContatto())
            g_->setRowHeight(row, 0);
        else if (g_->rowHeight(row) == 0)
            g_->setRowHeight(row, VisibleHeight);
    }
    // This count goes by row height, so it has to come after the loop that sets the heights.
    if (ContaRighe(QStringLiteral("A")) >= 2)
        for (int row = 1; row < g_->rows(); ++row)
            if (codeHas(codice(row), QStringLiteral("AC")) && cella(row, 4) == nessunContatto())
                g_->setRowHeight(row, 0);
    GrigliaAttiva = true;
    g_->setRow(CercaPrimaRigaVis(1));
    vistaRubrica_ = true;
}

// Paints each row back to the colour its code calls for. A separator gets its height again only if
// it is showing, since otherwise it would reappear in the contacts view. The selection moves on
// the way, so the caller must hold the guard off.
void GrigliaRecapiti::TogliSelezioneRec()
{
    const int current = g_->row();
    for (int row = 1; row < g_->rows(); ++row) {
        selezionaRiga(row);
        const QString code = codice(row);
        if (codeHas(code, QStringLiteral("S"))) {
            g_->setCellBackColor(SeparatorBack);
            if (g_->rowHeight(row) > 0)
                g_->setRowHeight(row, SeparatorHeight);
        } else if (code.contains(QLatin1String("IC"))) {
            g_->setCellBackColor(HeadingBack);
        } else {
            g_->setCellBackColor(Ordinary);
        }
    }
    g_->setRow(current);
}

// Keeps the cursor off headings and visible separators: a heading passes it to the row below, a
// separator to the row above. With R, IC, C, S in rows 1 to 4, entering row 2 or row 4 highlights
// row 3. The guard is off meanwhile because these moves would call the method again.
void GrigliaRecapiti::fxgRec_RowColChange()
{
    if (!GrigliaAttiva || g_->row() <= 0)
        return;
    GrigliaAttiva = false;
    TogliSelezioneRec();
    const int row = g_->row();
    const QString code = codice(row);
    if (code.contains(QLatin1String("IC"))) {
        if (row + 1 < g_->rows())
            g_->setRow(row + 1);
    } else if (codeHas(code, QStringLiteral("S")) && g_->rowHeight(row) > 0) {
        g_->setRowHeight(row, SeparatorHeight);
        g_->setRow(row - 1);
    }
    selezionaRiga(g_->row());
    g_->setCellBackColor(Highlight);
    GrigliaAttiva = true;
}

// Deleted rows never count, but placeholder rows do. "R" covers the whole grid, "C" the address
// block around the current row, and "A" takes every visible row whatever its code, so it is meant
// for the contacts view. For "C", with R, IC, C, C, S, R in rows 1 to 6 and the cursor on row 4,
// the range is 2 to 5 and the count 2.
long GrigliaRecapiti::ContaRighe(const QString& kind)
{
    long count = 0;
    if (kind == QLatin1String("R")) {
        for (int row = 1; row < g_->rows(); ++row)
            count += codeHas(codice(row), QStringLiteral("R")) && !codeHas(codice(row), QStringLiteral("E"));
    } else if (kind == QLatin1String("C")) {
        const int current = g_->row();
        const int first = CercaRigaIC(current);
        const int next = CercaRigaProxRec(current);
        const int last = next == 0 ? ultimaRiga() : next - 1;
        for (int row = std::max(first, 1); row <= last; ++row) {
            const QString code = codice(row);
            count += codeHas(code, QStringLiteral("C")) && !codeHas(code, QStringLiteral("E"))
                && !code.contains(QLatin1String("IC"));
        }
    } else if (kind == QLatin1String("A")) {
        for (int row = 1; row < g_->rows(); ++row)
            count += g_->rowHeight(row) > 0 && !codeHas(codice(row), QStringLiteral("E"));
    }
    return count;
}

// Searches upwards from row itself; 0 means that no heading stands at or above it.
int GrigliaRecapiti::CercaRigaIC(int row)
{
    for (int r = std::min(row, ultimaRiga()); r >= 1; --r)
        if (codice(r).contains(QLatin1String("IC")))
            return r;
    return 0;
}

// The search includes row itself, so from an address row it returns that same row; to find the
// next block, start inside the current one. 0 means that the block runs to the end of the grid.
int GrigliaRecapiti::CercaRigaProxRec(int row)
{
    for (int r = std::max(row, 1); r < g_->rows(); ++r)
        if (codeHas(codice(r), QStringLiteral("R")))
            return r;
    return 0;
}

// Unlike the two searches above, a failed search returns the row it was given, not 0.
int GrigliaRecapiti::CercaRigaC(int row)
{
    for (int r = std::max(row, 1); r < g_->rows(); ++r)
        if (codeHas(codice(r), QStringLiteral("C")) && !codice(r).contains(QLatin1String("IC")))
            return r;
    return row;
}

// Looks downwards from row, then upwards from the row before it, and falls back to row 1, or 0
// when there is only the title row. The guard is true on return whatever it was before, so a
// caller that still needs it off must clear it again.
int GrigliaRecapiti::CercaPrimaRigaVis(int row)
{
    GrigliaAttiva = false;
    int found = 0;
    for (int r = std::max(row, 1); r < g_->rows() && !found; ++r)
        if (g_->rowHeight(r) > 0)
            found = r;
    for (int r = std::min(row - 1, ultimaRiga()); r >= 1 && !found; --r)
        if (g_->rowHeight(r) > 0)
            found = r;
    if (!found)
        found = g_->rows() > 1 ? 1 : 0;
    GrigliaAttiva = true;
    return found;
}

// Starts above row, so an address row finds the address before it; without one, row comes back
// unchanged.
int GrigliaRecapiti::CercaRigaRec(int row)
{
    for (int r = std::min(row - 1, ultimaRiga()); r >= 1; --r)
        if (codeHas(codice(r), QStringLiteral("R")))
            return r;
    return row;
}

bool GrigliaRecapiti::TrovaRecFatturazione()
{
    for (int row = 1; row < g_->rows(); ++row)
        if (codeHas(codice(row), QStringLiteral("R")) && !codeHas(codice(row), QStringLiteral("E"))
            && cella(row, 2) == QLatin1String("Per fatturazione"))
            return true;
    return false;
}

// The count compares the text in column 2, so these descriptions must match the ones loaded from
// TIPO to the letter.
long GrigliaRecapiti::ContaRecFatturazione(const QString& kind)
{
    QString description;
    if (kind == QLatin1String("F"))
        description = QStringLiteral("Per fatturazione");
    else if (kind == QLatin1String("D"))
        description = QStringLiteral("Per destinazione");
    else if (kind == QLatin1String("V"))
        description = QStringLiteral("Per intestaz vettore");
    long count = 0;
    for (int row = 1; row < g_->rows(); ++row)
        count += codeHas(codice(row), QStringLiteral("R")) && !codeHas(codice(row), QStringLiteral("E"))
            && cella(row, 2) == description;
    return count;
}

// In mode "ins" the address overwrites the "no address" row if the cursor is on it and is appended
// otherwise; any other mode edits the current row. Cells missing from the list come out empty.
void GrigliaRecapiti::inserisciIndirizzo(const QStringList& cells, const QString& mode, long anaId)
{
    const bool guard = GrigliaAttiva;
    GrigliaAttiva = false;
    int row = g_->row();
    if (mode == QLatin1String("ins")) {
        if (row > 0 && cella(row, 3) == nessunRecapito()) {
            for (int col = 0; col < GridColumns; ++col)
                g_->setTextMatrix(row, col, cells.value(col));
        } else {
            aggiungi(cells);
            row = ultimaRiga();
        }
        // The code is set after the cells because copying them over a placeholder also overwrites
        // column 1.
        g_->setTextMatrix(row, 1, QStringLiteral("NR"));
        g_->setRowHeight(row, VisibleHeight);
        coloraTesto(row, NewText);
        // The new address is looked up under the id -1, and when no contacts match, its block gets
        // a heading and a "no contact" row ready to be replaced.
        CaricaDatiRubr(anaId, -1, row);
        aggiungi(separatorCells());
        g_->setRowHeight(ultimaRiga(), SeparatorHeight);
        g_->setRow(ultimaRiga());
    } else {
        aggiornaRiga(row, cells);
        g_->setRow(row);
    }
    GrigliaAttiva = guard;
}

// A row edited in its sub-editor: its cells but the code take the new values,
// and a row that is not new is marked changed ("M") and coloured so.
void GrigliaRecapiti::aggiornaRiga(int row, const QStringList& cells)
{
    for (int col = 0; col < GridColumns; ++col)
        if (col != 1)
            g_->setTextMatrix(row, col, cells.value(col));
    const QString code = codice(row);
    // A new row keeps its N when edited, so it still counts as an addition. Otherwise M is added
    // once: R becomes MR and stays MR at the next edit.
    if (!codeHas(code, QStringLiteral("N"))) {
        if (!codeHas(code, QStringLiteral("M")))
            g_->setTextMatrix(row, 1, QLatin1Char('M') + code);
        coloraTesto(row, ChangedText);
    }
}

void GrigliaRecapiti::inserisciContatto(const QStringList& cells, const QString& mode)
{
    const bool guard = GrigliaAttiva;
    GrigliaAttiva = false;
    int row = g_->row();
    if (mode == QLatin1String("ins")) {
        // In the contacts view a new contact is the party's own: it takes
        // the place of the party's "no contact" row wherever the current row
        // stands (the heading, or an address's row where the main window's
        // command put it), and never that of an address.
        if (vistaRubrica_)
            row = rigaNessunContattoProprio();
        if (row > 0 && cella(row, 4) == nessunContatto()) {
            for (int col = 0; col < GridColumns; ++col)
                g_->setTextMatrix(row, col, cells.value(col));
        } else if (vistaRubrica_) {
            aggiungi(cells);
            row = ultimaRiga();
        } else {
            // In the address view the contact goes right under the current row, so it joins the
            // block the cursor is in.
            aggiungi(cells, row + 1);
            row = row + 1;
        }
        g_->setTextMatrix(row, 1, vistaRubrica_ ? QStringLiteral("NA") : QStringLiteral("NC"));
        g_->setRowHeight(row, VisibleHeight);
        coloraTesto(row, NewText);
    } else {
        aggiornaRiga(row, cells);
    }
    unisciTipo(row);
    if (!vistaRubrica_)
        ImpostaImgRami();
    g_->setRow(row);
    GrigliaAttiva = guard;
}

// Deleted rows are passed over, so a new contact cannot overwrite a placeholder already marked E.
int GrigliaRecapiti::rigaNessunContattoProprio() const
{
    for (int row = 1; row < g_->rows(); ++row) {
        const QString code = codice(row);
        if (code.contains(QLatin1Char('A')) && !code.contains(QLatin1Char('E')) && cella(row, 4) == nessunContatto())
            return row;
    }
    return 0;
}

// The row is marked before counting because ContaRighe skips E rows: once the last address is gone
// the count is 0 and a "no address" row is put in. The contacts of the address follow through
// EliminaRubr.
void GrigliaRecapiti::EliminaRec()
{
    const int row = g_->row();
    g_->setTextMatrix(row, 1, QLatin1Char('E') + codice(row));
    marcaEliminata(row);
    GrigliaAttiva = false;
    if (ContaRighe(QStringLiteral("R")) == 0) {
        const int at = codeHas(codice(1), QStringLiteral("R")) ? 1 : 2;
        aggiungi(placeholder(QStringLiteral("R")), std::min(at, g_->rows()));
        g_->setRowHeight(at, VisibleHeight);
    }
    GrigliaAttiva = true;
    EliminaRubr(true);
}

// Nothing is removed here: rows get an E in front of their code, so NC becomes ENC. When the last
// live contact goes, a placeholder takes its place, at row 1 in the contacts view or right under
// the heading in the address view.
void GrigliaRecapiti::EliminaRubr(bool tutti)
{
    GrigliaAttiva = false;
    const int r = g_->row();
    if (!tutti) {
        g_->setTextMatrix(r, 1, QLatin1Char('E') + codice(r));
        marcaEliminata(r);
        g_->setRow(r);
        if (vistaRubrica_) {
            if (ContaRighe(QStringLiteral("A")) == 0) {
                aggiungi(placeholder(QStringLiteral("A")), 1);
                g_->setRowHeight(1, VisibleHeight);
            }
        } else if (ContaRighe(QStringLiteral("C")) == 0) {
            const int at = CercaRigaIC(r) + 1;
            aggiungi(placeholder(QStringLiteral("C")), at);
            g_->setRowHeight(at, VisibleHeight);
        }
    } else {
        // The block is found through its first contact. With R, IC, C, S, R in rows 1 to 5 and the
        // cursor on row 1, the contact is row 3 and the range 2 to 4, which leaves the next
        // address alone. Rows already deleted are skipped so that E is not added twice.
        const int c = CercaRigaC(r);
        const int first = std::max(CercaRigaIC(c), 1);
        const int next = CercaRigaProxRec(c);
        const int last = next == 0 ? ultimaRiga() : next - 1;
        for (int row = first; row <= last; ++row) {
            const QString code = codice(row);
            if (codeHas(code, QStringLiteral("E")))
                continue;
            g_->setTextMatrix(row, 1, QLatin1Char('E') + code);
            if (!code.contains(QLatin1String("IC")))
                marcaEliminata(row);
        }
        g_->setRow(r);
    }
    GrigliaAttiva = true;
}

void GrigliaRecapiti::EliminaRigheIns()
{
    for (int i = 0; i < g_->rows() - 1; ++i) {
        const QString code = codice(i);
        // A row with both N and E was added and then deleted in the grid, so it needs no trace for
        // the save.
        if (!(codeHas(code, QStringLiteral("N")) && codeHas(code, QStringLiteral("E"))))
            continue;
        g_->removeItem(i);
        // With its address row gone, the rest of the block starts at i. It is removed from the
        // bottom up so that the remaining row numbers stay valid, and the loop stops when only two
        // rows are left.
        if (codeHas(code, QStringLiteral("R"))) {
            const int next = CercaRigaProxRec(i);
            const int last = next == 0 ? ultimaRiga() : next - 1;
            for (int row = last; row >= i && g_->rows() > 2; --row)
                g_->removeItem(row);
        }
    }
}

// Row 0 holds titles and is left out, so entry 0 of the result is grid row 1. Headings,
// separators, placeholders and deleted rows are all included; the reader must tell them apart by
// column 1.
GridRows GrigliaRecapiti::righe() const
{
    GridRows rows;
    for (int row = 1; row < g_->rows(); ++row) {
        GridRow cells;
        for (int col = 0; col < GridColumns; ++col)
            cells << g_->textMatrix(row, col);
        rows << cells;
    }
    return rows;
}

} // namespace registry
