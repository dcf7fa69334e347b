/*
 * Draws the part of a printed page above its line table, at positions in centimetres measured up
 * from the page's bottom. A header function first has startPage register the logo, open the page
 * and draw the letterhead; it then turns fields of the document row into text, wraps the long ones
 * and places them. The y it returns is where the caller's table begins, so a longer reference or
 * payment text pushes the table down. The logos and number rules reached through HeaderContext
 * outlive the call, so later pages and documents reuse what an earlier one read.
 */
#include "reports/documentheader.h"

#include "core/decoders.h"
#include "core/globals.h"
#include "core/query.h"
#include "core/sqlliterals.h"
#include "pdf/bmpimage.h"
#include "pdf/clsPDF.h"
#include "platform/vb/format.h"
#include "platform/vb/strings.h"
#include "reports/wordwrap.h"

namespace reports {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The letterhead's room: the logo fits under the top 1 cm, above 26.5 cm,
// within the band.
constexpr float kLogoBottom = 26.5f;

// The comparison is exact, case included: a country spelled in another way is printed after the
// city.
bool isItaly(const QString& country)
{
    return country == QLatin1String("IT") || country == QLatin1String("ITA") || country == QLatin1String("I");
}

QString dateText(const ado::Recordset& row, const QString& name)
{
    const vb::Variant value = row.fields(name).value();
    // A blank date gives an empty text, so the words before it on the page stand alone.
    return ModGenerale::IsBlank(value) ? QString() : formatDate(value);
}

// The picture bytes of a stored logo: from the bitmap signature on, as the
// field may carry a header of its own before it. A logo whose row is gone
// prints the default logo; a row without a picture prints none.
QByteArray logoBytes(long logoId)
{
    vb::Variant logo = core::valueBound(QStringLiteral("SELECT LOGO FROM LOGHI WHERE LOGO_ID = ?"), {vb::Variant(logoId)});
    // Empty means that no row was found. A row whose picture is Null is not Empty, so it skips the
    // default logo and ends at the type test below.
    if (logo.isEmpty())
        logo = core::valueBound(QStringLiteral("SELECT TOP 1 LOGO FROM LOGHI WHERE DEFAULT=TRUE ORDER BY LOGO_ID"), {});
    if (logo.type() != vb::VarType::Binary)
        return {};
    const QByteArray& bytes = logo.bytesValue();
    const qsizetype signature = bytes.indexOf("BM");
    // With the signature at offset 12 the first 12 bytes are dropped. At 0 there is nothing to
    // drop, and at -1 (not found) the bytes go on unchanged for decodeBmp to judge.
    return signature > 0 ? bytes.mid(signature) : bytes;
}

// The letterhead at the top of a page already started: the logo picture
// (registered before the page by prepareLogo) and the letterhead text.
struct Letterhead {
    // Null when no logo is asked for or the row has no logo id. It points into the map of
    // LogoImages, whose entries do not move when others are added.
    const LogoImages::Image* logo = nullptr;

    void draw(HeaderContext& context, const ado::Recordset& row, float size) const
    {
        clsPDF& pdf = context.pdf;
        float top = pdf.ToUser(pdf.PaperHeight());
        float logoHeight = 0;
        if (context.options.Logo) {
            // The top margin is taken once: here with the logo option, even if no picture can be
            // drawn, or below when the letterhead text is printed without that option.
            top -= 1.0f;
            if (logo && !logo->name.isEmpty()) {
                // On an A4 page top is 29.7 - 1.0 = 28.7, which leaves the logo 2.2 cm of height.
                const PictureSize fitted = fitPicture(logo->size, top - kLogoBottom, kBandWidth);
                pdf.DrawImg(logo->name, kBandLeft, top, fitted.width, fitted.height);
                logoHeight = fitted.height;
            }
        }
        if (context.options.TestoLogo) {
            if (!context.options.Logo)
                top -= 1.0f;
            // The text starts one line step under the picture: with top at 28.7 and a logo 1.5 cm
            // high its baseline is 28.7 - 1.5 - 0.4 = 26.8. Without a picture logoHeight is 0 and
            // the text moves up.
            drawText(pdf, kBandLeft, top - logoHeight - kLineStep, documentField(row, QStringLiteral("LOGO_TESTO")), kFnt1,
                     size);
        }
    }
};

// Registers the document's logo when the options ask for it (between pages),
// then starts the page with its number and draws the letterhead.
void startPage(HeaderContext& context, const ado::Recordset& row, float size)
{
    Letterhead letterhead;
    const vb::Variant logoId = row.fields(QStringLiteral("LOGO_ID")).value();
    // A blank id becomes 0 and prints no logo; the default logo is for an id whose row is gone.
    const long id = ModGenerale::IsBlank(logoId) ? 0 : vb::CLng(logoId);
    // Every stored logo prints, the first one (id 1) too: the logos are
    // numbered from 1 and a shop's first logo is usually its only one.
    if (context.options.Logo && id > 0)
        letterhead.logo = &context.logos.prepare(id);
    context.pages.startPage(size);
    letterhead.draw(context, row, size);
}

// A label in bold followed by its wrapped text; returns the text's extra height.
float labelledText(clsPDF& pdf, float y, const QString& label, const QString& text, float size)
{
    drawText(pdf, kBandLeft, y, label, kFnt2, size);
    if (text.isEmpty())
        return 0;
    // Measured in the font and size the label is drawn in, because the text starts where the label
    // ends and has just the rest of the band to wrap in.
    const float labelWidth = pdf.Length(label, kFnt2, size);
    const QString wrapped = ModStampe::SendNewRow(pdf, text, kBandWidth - labelWidth, kFnt1, size);
    drawText(pdf, kBandLeft + labelWidth, y, wrapped, kFnt1, size);
    // The first line is not counted: a text of three lines returns 0.8, and the caller adds its
    // own line step to reach the next label.
    return extraHeight(extraLines(wrapped));
}

void titleLines(HeaderContext& context, const ado::Recordset& row, float size)
{
    clsPDF& pdf = context.pdf;
    const QString title = vb::UCase(ModDocumenti::DecodeTipoDoc(documentField(row, QStringLiteral("TIPO"))))
        + QStringLiteral(" n° ") + context.numbers.of(row);
    drawText(pdf, kBandLeft, 20.0f, title, kFnt3, size + 3);
    // The underline is as long as the title, so font and size here must stay those of the drawText
    // above.
    drawLine(pdf, kBandLeft, 19.8f, kBandLeft + pdf.Length(title, kFnt3, size + 3), 19.8f, kThickLine);
}

void taxLine(clsPDF& pdf, float x, float y, const QString& numbers, float size)
{
    const QString label = QStringLiteral("Part. IVA/Cod. Fisc. ");
    drawText(pdf, x, y, label, kFnt2, size + 1);
    if (!numbers.isEmpty())
        drawText(pdf, x + pdf.Length(label, kFnt2, size + 1), y, numbers, kFnt1, size + 1);
}

} // namespace

// ---------------------------------------------------------------- row texts

QString documentField(const ado::Recordset& row, const QString& name)
{
    // Outgoing documents are read by the column list in DocumentRuns::columns, not whole, so a
    // field newly printed from here must be added to that list too.
    return printedText(row.fields(name).value());
}

QString partyAddress(const ado::Recordset& row, const QString& prefix, const QString& separator, bool nameAlways)
{
    const auto field = [&](const char* name) { return documentField(row, prefix + QLatin1String(name)); };
    QString text;
    const vb::Variant kind = row.fields(prefix + QStringLiteral("TIPO_ANAG")).value();
    if (nameAlways || !ModGenerale::IsBlank(kind)) {
        // A snapshot without a kind is a company's.
        const bool person = !ModGenerale::IsBlank(kind) && vb::CLng(kind) == 0;
        // Kind 0 prints surname and first name, another number the company name. The blank test
        // stands before CLng so that a blank kind is never converted.
        text = person ? field("COGNOME") + QLatin1Char(' ') + field("NOME") : field("RAGIONE_SOCIALE");
    }
    if (const QString office = field("UFFICIO"); !office.isEmpty())
        text += separator + office;
    if (const QString street = field("INDIRIZZO"); !street.isEmpty()) {
        text += separator + street;
        // A house number without a street is not printed.
        if (const QString number = field("NCIVICO"); !number.isEmpty())
            text += QStringLiteral(" n° ") + number;
    }
    // The nesting keeps the parts in order: 75001, Parigi, no province and FR give "75001 Parigi -
    // FR", while with IT the text ends at the city.
    if (const QString postcode = field("CAP"); !postcode.isEmpty()) {
        text += separator + postcode;
        if (const QString city = field("CITTA"); !city.isEmpty()) {
            text += QLatin1Char(' ') + city;
            if (const QString province = field("PROVINCIA"); !province.isEmpty())
                text += QStringLiteral(" (") + province + QLatin1Char(')');
            if (const QString country = field("PAESE"); !country.isEmpty() && !isItaly(country))
                text += QStringLiteral(" - ") + country;
        }
    }
    return text;
}

QString taxNumbers(const ado::Recordset& row, const QString& prefix)
{
    const QString vat = documentField(row, prefix + QStringLiteral("PARTITA_IVA"));
    const QString code = documentField(row, prefix + QStringLiteral("CODICE_FISCALE"));
    if (!vat.isEmpty() && !code.isEmpty())
        return vat + QStringLiteral(" - ") + code;
    return vat.isEmpty() ? code : vat;
}

QString printedNumber(const ado::Recordset& row)
{
    // The temporary's rules last for this one call, so the account is queried each time; a print
    // job goes through its shared PrintedNumbers instead.
    return PrintedNumbers().of(row);
}

QString PrintedNumbers::of(const ado::Recordset& row)
{
    const QString number = documentField(row, QStringLiteral("FATT_NUM"));
    const QString account = documentField(row, QStringLiteral("CONTO_ID"));
    const vb::Variant year = row.fields(QStringLiteral("ANNO")).value();
    const auto key = std::make_pair(account, printedText(year));
    auto known = rules_.find(key);
    if (known == rules_.end()) {
        const ado::Recordset found = core::queryBound(
            QStringLiteral("SELECT TOP 1 VISIBILE, PRE_FATT_NUM, CHAR_SEPARAZIONE FROM CONTI_FATTURAZIONE "
                           "WHERE CONTO_ID = ? AND ANNO = ?"),
            {vb::Variant(account), year});
        const auto flag = [&](const char* name) {
            const vb::Variant value = found.fields(QLatin1String(name)).value();
            return !value.isNull() && vb::CBool(value);
        };
        Rule rule;
        // The eof test comes first so that no field is read from an empty result. A Null flag
        // counts as false.
        if (!found.eof() && flag("VISIBILE"))
            rule = {true, flag("PRE_FATT_NUM"), printedText(found.fields(QStringLiteral("CHAR_SEPARAZIONE")).value())};
        // The default rule is stored as well, so an account that is hidden or has no row for the
        // year is not queried again.
        known = rules_.emplace(key, rule).first;
    }
    const Rule& rule = known->second;
    if (!rule.visible)
        return number;
    // Number 12 of account A with separator "/" prints "A/12" when the account comes first, else
    // "12/A".
    return rule.accountFirst ? account + rule.separator + number : number + rule.separator + account;
}

// ---------------------------------------------------------------- logos

const LogoImages::Image& LogoImages::prepare(long logoId)
{
    // Pictures that could not be read are found here too, with an empty name, and are not tried
    // again.
    if (const auto found = images_.find(logoId); found != images_.end())
        return found->second;
    // The entry is made before decoding, so that a failure leaves it behind without a name.
    // Entries go by id: two ids whose rows are gone each register the default logo under a name of
    // their own.
    Image& image = images_[logoId];
    // Reading the database stays outside skipFailure: an error raised here is passed on, not taken
    // for a bad picture.
    const QByteArray bytes = logoBytes(logoId);
    pdf::DecodedImage decoded;
    // A picture the writer cannot read is left out; the page prints without it.
    const bool read = core::skipFailure([&] {
        // Raising turns a refused bitmap into the same failure as an error inside the decoder, and
        // both end in read being false.
        if (pdf::decodeBmp(std::string_view(bytes.constData(), std::size_t(bytes.size())), false, decoded)
            != pdf::BmpResult::Decoded)
            vb::raise(vb::ErrNo::InvalidProcedureCall);
    });
    if (!read)
        return image;
    // The counter moves only for pictures that are registered, which keeps the names distinct
    // within the file.
    image.name = QStringLiteral("Img") + QString::number(++counter_);
    image.size = bmpPictureSize(bytes, pdf_);
    pdf_.LoadImgFromArray(image.name, decoded.samples, decoded.palette, decoded.width, decoded.height, decoded.bits, 0);
    return image;
}

// ---------------------------------------------------------------- headers

float documentHeader(HeaderContext& context, const ado::Recordset& row, const QString& kind)
{
    constexpr float size = 10;
    clsPDF& pdf = context.pdf;
    startPage(context, row, size);

    // The 8 cm of wrapping run from x 12.0 to 20.0; a change of either number has to consider the
    // other.
    const QString holder = ModStampe::SendNewRow(pdf, partyAddress(row, QString(), kCrLf, true), 8.0f, kFnt2, size);
    drawText(pdf, 12.0f, 24.7f, holder, kFnt2, size);

    const QString place = documentField(row, QStringLiteral("LUOGO_EMISS"));
    drawText(pdf, kBandLeft, 21.0f,
             (place.isEmpty() ? QStringLiteral("Data: ") : place + QStringLiteral(" lì ")) + dateText(row, QStringLiteral("DATA_FATT")),
             kFnt2, size + 2);
    titleLines(context, row, size);
    taxLine(pdf, 10.0f, 19.4f, taxNumbers(row, QString()), size);

    const bool receipt = kind == QLatin1String("R");
    // Another kind gets the common part alone, with no labelled texts and no rule, and a fixed y.
    if (!receipt && kind != QLatin1String("F") && kind != QLatin1String("N") && kind != QLatin1String("P")
        && kind != QLatin1String("O"))
        return 19.0f;
    const float small = size - 1;
    // With texts of one line the labels stand at 18.6 and 18.2 and the rule at 18.2 - 1.15 =
    // 17.05; an order's delivery line lowers the rule to 16.65.
    float y = 19.0f - kLineStep;
    float extra = labelledText(pdf, y, QStringLiteral("Riferimento: "), documentField(row, QStringLiteral("RIFERIMENTO")), small);
    y -= extra + kLineStep;
    extra = labelledText(pdf, y, QStringLiteral("Pagamento: "), documentField(row, QStringLiteral("DESCR_PAG")), small);
    if (kind == QLatin1String("O")) {
        y -= extra + kLineStep;
        extra = labelledText(pdf, y, QStringLiteral("Consegna: "), documentField(row, QStringLiteral("DESCR_CONSEGNA")), small);
    }
    // Must come before y is lowered, as the height is reckoned from the last label. With y 18.2
    // and no extra it is 15.15, so the box's top is 17.95, the same as that of the frame
    // DocumentLayout draws.
    if (receipt)
        drawBox(pdf, kBandLeft, 2.8f, kBandWidth, y - extra - 3.05f, kThinLine);
    // The 1.15 cm hold the table's headings, which DocumentLayout sets one line step above the
    // returned y.
    y -= extra + 1.15f;
    drawLine(pdf, kBandRight, y, kBandLeft, y, kThinLine);
    return y;
}

float transportHeader(HeaderContext& context, const ado::Recordset& row)
{
    constexpr float size = 10;
    clsPDF& pdf = context.pdf;
    startPage(context, row, size);

    drawText(pdf, kBandLeft, 25.2f, QStringLiteral("Luogo di destinazione"), kFnt2, size);
    drawText(pdf, 13.0f, 25.2f, QStringLiteral("Cessionario"), kFnt2, size);
    const QString destination =
        ModStampe::SendNewRow(pdf, partyAddress(row, QStringLiteral("D_"), kCrLf, false), 8.0f, kFnt2, size);
    drawText(pdf, kBandLeft, 24.45f, destination, kFnt2, size);
    // The tax numbers follow the address down: after three lines they stand at 24.45 - 0.8 - 0.5 =
    // 23.15. Without a destination not even their label is printed.
    if (!destination.isEmpty())
        taxLine(pdf, kBandLeft, 24.45f - extraHeight(extraLines(destination)) - 0.5f,
                taxNumbers(row, QStringLiteral("D_")), size);
    const QString holder = ModStampe::SendNewRow(pdf, partyAddress(row, QString(), kCrLf, true), 8.0f, kFnt2, size + 2);
    drawText(pdf, 13.0f, 24.45f, holder, kFnt2, size);

    // The place comes from the global setting here, not from the row's LUOGO_EMISS as in
    // documentHeader; one of blanks alone counts as none.
    const QString place = ModGlobali::STM_COMUNE.trimmed();
    drawText(pdf, kBandLeft, 21.0f,
             (place.isEmpty() ? QStringLiteral("Data: ") : ModGlobali::STM_COMUNE + QStringLiteral(" lì "))
                 + dateText(row, QStringLiteral("DATA_FATT")),
             kFnt2, size + 2);
    titleLines(context, row, size);
    drawText(pdf, kBandLeft, 19.4f, QStringLiteral("(D. P. R. 472/96)"), kFnt1, size - 2);
    taxLine(pdf, 10.0f, 19.0f, taxNumbers(row, QString()), size);

    const float small = size - 1;
    float y = 18.2f;
    float extra = labelledText(pdf, y, QStringLiteral("Causale: "), documentField(row, QStringLiteral("D_CAUSALE")), small);
    y -= extra + kLineStep;
    extra = labelledText(pdf, y, QStringLiteral("Pagamento: "), documentField(row, QStringLiteral("DESCR_PAG")), small);
    // The same 1.15 cm for the headings as in documentHeader: with texts of one line y goes from
    // 18.2 to 17.8 and the rule stands at 16.65.
    y -= extra + 0.75f + kLineStep;
    drawLine(pdf, kBandRight, y, kBandLeft, y, kThinLine);
    return y;
}

} // namespace reports
