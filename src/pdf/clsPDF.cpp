/*
 * Writes a PDF 1.4 file object by object while the caller works, keeping only the numbering, the
 * byte offsets and a few lists in memory. InitPDFFile opens the file and writes the information
 * and catalog objects, BeginPage and EndPage enclose each content stream, and ClosePDFFile adds
 * resources, page tree, cross-reference table and trailer. InitObj hands out the numbers and
 * records where each object starts. Several objects refer to numbers written later, so numbers 1
 * to 4 are fixed and a page's three objects must follow one another.
 */
#include "pdf/clsPDF.h"

#include "pdf/pdfnumber.h"
#include "core/errorreport.h"
#include "pdf/tempname.h"
#include "platform/os/tempfiles.h"
#include "pdf/winansi.h"

#include <QDir>
#include <QRandomGenerator>

namespace {

constexpr std::int32_t HighestObjectNumber = 32767;   // object numbers and the page count are 16-bit
constexpr int TempNameAttempts = 1000;

struct PaperBox {
    float width;
    float height;
};

// Paper sizes by code, in points.
constexpr PaperBox PaperSizes[] = {
    {595.2f, 842.0f},   // 0 A4 upright
    {842.0f, 595.2f},   // 1 A4 on its side
    {842.0f, 1190.5f},  // 2 A3 upright
    {612.0f, 792.0f},   // 3 US Letter upright
    {612.0f, 864.0f},   // 4 8.5 x 12 inches upright
    {842.0f, 595.2f},   // 5 A4 on its side
};

// A reference in PDF syntax, number and generation: 7 gives "7 0 R". The generation is 0
// throughout, as in the line InitObj writes.
std::string objectReference(std::int32_t number)
{
    std::string text;
    pdf::appendInteger(text, number);
    text += " 0 R";
    return text;
}

} // namespace

PdfServices PdfServices::standard()
{
    PdfServices services;
    services.reportError = [](const vb::Error& error, const QString& routine) {
        core::runErrorTail(error, routine);
    };
    services.now = [] { return QDateTime::currentDateTime(); };
    // The upper bound is exclusive, so the result is 0 to 9.
    services.randomDigit = [] { return static_cast<int>(QRandomGenerator::global()->bounded(10)); };
    services.tempFolder = [] { return os::tempDir(); };
    return services;
}

clsPDF::clsPDF(PdfServices services) : services_(std::move(services))
{
    // Each service the caller left empty is filled in separately, so one can be replaced alone,
    // and the other methods can call all four without testing them.
    const PdfServices standard = PdfServices::standard();
    if (!services_.reportError)
        services_.reportError = standard.reportError;
    if (!services_.now)
        services_.now = standard.now;
    if (!services_.randomDigit)
        services_.randomDigit = standard.randomDigit;
    if (!services_.tempFolder)
        services_.tempFolder = standard.tempFolder;
}

// ---------------------------------------------------------------- settings

void clsPDF::EncodeASCII85(bool encode) { ascii85_ = encode; }

void clsPDF::Margin(float margin) { margin_ = ToSpace(margin); }

void clsPDF::PaperWidth(float width)
{
    // 255 lies outside PaperSizes and replaces the code of a standard format once a size is set by
    // hand. The size is stored as converted now; a later change of unit does not convert it again.
    paperSizeCode_ = 255;
    paperWidth_ = ToSpace(width);
}

float clsPDF::PaperWidth() const { return paperWidth_; }

void clsPDF::PaperHeight(float height)
{
    paperSizeCode_ = 255;
    paperHeight_ = ToSpace(height);
}

float clsPDF::PaperHeight() const { return paperHeight_; }

std::int16_t clsPDF::Pages() const { return pageCount_; }

void clsPDF::ScaleMode(std::int32_t unit) { scaleMode_ = unit; }

void clsPDF::PaperSize(std::int32_t code)
{
    paperSizeCode_ = code;
    // A code outside the table is remembered, but the width and height stay as they were. The size
    // reaches the file only in writePageTree, so the last one set before closing holds for the
    // whole document.
    if (code >= 0 && code < static_cast<std::int32_t>(std::size(PaperSizes))) {
        paperWidth_ = PaperSizes[code].width;
        paperHeight_ = PaperSizes[code].height;
    }
}

void clsPDF::Orientation(std::int32_t orientation) { orientation_ = orientation; }

void clsPDF::Title(const QString& title) { title_ = title; }

QString clsPDF::Title() const { return title_; }

// ------------------------------------------------------------- user units

float clsPDF::ToUser(float points) const
{
    // There are 72 points to the inch; modes 1, 2 and 3 give inches, millimetres and centimetres.
    // 36 points come out as 0.5, 12.7 or 1.27. An unknown mode gives 0.
    switch (scaleMode_) {
    case 0: return points;
    case 1: return static_cast<float>(double{points} / 72.0);
    case 2: return static_cast<float>(double{points} / 72.0 * 25.4);
    case 3: return static_cast<float>(double{points} / 72.0 * 2.54);
    default: return 0.0f;
    }
}

std::string clsPDF::ToStr(double value, int decimals) const { return pdf::formatNumber(value, decimals); }

// ---------------------------------------------------------- object writer

std::int16_t clsPDF::InitObj(std::int16_t& number)
{
    // Starts an object: picks its number, records its offset and writes its opening line. Zero
    // asks for the next free number, which also goes back to the caller through the reference; any
    // other value is used as given.
    return guarded("InitObj", std::int16_t{0}, [&] {
        if (number == 0) {
            // Tested before adding one, so the new number still fits in 16 bits.
            if (highestObject_ >= HighestObjectNumber)
                vb::raise(vb::ErrNo::Overflow);
            number = static_cast<std::int16_t>(highestObject_ + 1);
        }
        // Numbers up to the highest must already have their place in the table. New places start
        // at -1, meaning no object written yet.
        if (number > highestObject_) {
            highestObject_ = number;
            crossReference_.resize(static_cast<std::size_t>(number), -1);
        }
        // Taken before the opening line is written, because the cross-reference table must point
        // to the first digit of the object number.
        crossReference_[static_cast<std::size_t>(number - 1)] = out_.position();

        line_.clear();
        pdf::appendInteger(line_, number);
        line_ += " 0 obj";
        out_.writeLine(line_);
        return number;
    });
}

void clsPDF::EndObj()
{
    guarded("EndObj", [&] { out_.writeLine("endobj"); });
}

void clsPDF::WriteObj(std::string_view text)
{
    guarded("WriteObj", [&] { out_.writeLine(text); });
}

void clsPDF::WriteObj(pdf::PdfOutput::Line& line, char* end)
{
    guarded("WriteObj", [&] { line.finish(end); });
}

// Ends the page or form stream being written. Its length is only known now,
// so the stream's dictionary points to the object that follows it.
void clsPDF::closeStream()
{
    // Measured before "endstream" is written, so that line does not count toward the length.
    const qint64 length = out_.position() - StreamStart;
    WriteObj("endstream");
    EndObj();
    writeLengthObject(length);
}

void clsPDF::writeLengthObject(qint64 length)
{
    // Zero takes the next free number. For a page this must be the one its stream dictionary
    // already names, which holds as long as no other object was started in between.
    std::int16_t number = 0;
    InitObj(number);
    std::string text;
    pdf::appendInteger(text, length);
    WriteObj(text);
    EndObj();
}

// A font's, image's or form's line in the resources dictionary: its name and
// the object that holds it.
std::string clsPDF::resourceEntry(const QString& name, std::int32_t number)
{
    std::string entry = "/";
    pdf::appendWinAnsi(entry, name);
    entry += ' ';
    pdf::appendInteger(entry, number);
    entry += " 0 R \r";
    return entry;
}

// --------------------------------------------------------------- the file

QString clsPDF::InitPDFFile(QString& fileName)
{
    return guarded("InitPDFFile", QString(), [&] {
        // One instance writes one file: its numbering and lists belong to it.
        if (fileStarted_)
            vb::raise(vb::ErrNo::InvalidProcedureCall);
        // An empty name asks for a temporary file, and the name chosen goes back through fileName.
        // fileStarted_ is set only after the file has been opened, so a failed opening can be
        // tried again.
        if (fileName.isEmpty())
            createTemporaryFile(fileName);
        else
            out_.replace(fileName);
        fileStarted_ = true;
        fileName_ = fileName;

        out_.writeLine("%PDF-1.4");
        highestObject_ = 0;
        crossReference_.clear();
        // The title is written at this point; setting it later no longer changes the file.
        writeInfoAndCatalog();
        // 3 and 4 are kept for the page tree and the resources, written at close.
        highestObject_ = 4;
        // InitObj adds places only for numbers above the highest. Without these two, recording the
        // offsets of objects 3 and 4 at close would write past the end of the table.
        crossReference_.resize(4, -1);
        return fileName_;
    });
}

void clsPDF::createTemporaryFile(QString& fileName)
{
    const QDir folder(services_.tempFolder());
    const quint64 number = pdf::tempNameNumber(services_.now(), services_.randomDigit());
    // A name already in the folder is never overwritten: the next number is tried.
    for (int attempt = 0; attempt < TempNameAttempts; ++attempt) {
        fileName = folder.filePath(pdf::tempPdfName(number + static_cast<quint64>(attempt)));
        // createNew reports a name it could not open as new, and the number then rises by one.
        // After 1000 attempts the method gives up with an error, so an unusable folder does not
        // loop for ever.
        if (out_.createNew(fileName) == pdf::PdfOutput::OpenResult::Opened)
            return;
    }
    vb::raise(vb::ErrNo::PathFileAccess);
}

void clsPDF::writeInfoAndCatalog()
{
    // Numbers 1 and 2 are fixed because the trailer names them as /Info and /Root, and the catalog
    // points ahead to the page tree as object 3.
    std::int16_t info = 1;
    InitObj(info);
    std::string text = "<<\r/Title (";
    pdf::appendWinAnsi(text, ToPdfStr(title_));
    text += ")\r/Author ()\r/Producer ()\r/CreationDate (D:";
    text += services_.now().toString(QStringLiteral("yyyyMMddHHmmss")).toStdString();
    text += "+01'00')\r>>";
    WriteObj(text);
    EndObj();

    std::int16_t catalog = 2;
    InitObj(catalog);
    WriteObj("<<\r/Type /Catalog\r/Pages 3 0 R\r/PageLayout /OneColumn\r/PageMode /UseNone\r/Lang (it) \r"
             "/ViewerPreferences << /HideToolbar false /DisplayDocTitle true /HideWindowUI false >>\r>>");
    EndObj();
}

void clsPDF::ClosePDFFile()
{
    guarded("ClosePDFFile", [&] {
        // Closing a file that is not open does nothing, so a second call is harmless.
        if (!fileOpen())
            return;
        // A stream left open would leave the file without its end: close it first.
        if (objectOpen_)
            EndObject();
        if (pageOpen_)
            EndPage();
        // The order matters: the page tree needs the number set by writeResources, and the
        // cross-reference table needs the offsets of all objects, so it comes last.
        writeResources();
        writePageTree();
        writeCrossReference();
        out_.close();
    });
}

void clsPDF::writeResources()
{
    // Written at close because the entry lists grow while the document is made. Number 4 was set
    // aside by InitPDFFile. A section whose list is empty is left out.
    resourcesNumber_ = 4;
    InitObj(resourcesNumber_);
    std::string text = "<<\r";
    if (!FontEntries.empty())
        text += "/Font <<\r" + FontEntries + ">>\r";
    text += "/ProcSet [/PDF /Text";
    if (!ImageEntries.empty())
        text += " /ImageB /ImageC /ImageI";
    text += " ]\r";
    if (!ImageEntries.empty() || !FormEntries.empty())
        text += "/XObject <<\r" + ImageEntries + "\r" + FormEntries + ">>\r";
    text += ">>";
    WriteObj(text);
    EndObj();
}

void clsPDF::writePageTree()
{
    // Pages carry no size or resources of their own and inherit them from this object. With a
    // margin of 20 on upright A4, the crop box runs from 20 20 to 575.2 822.
    pagesNumber_ = 3;
    InitObj(pagesNumber_);
    std::string text = "<<\r/Type /Pages\r/Count ";
    pdf::appendInteger(text, pageCount_);
    text += "\r/MediaBox [0 0 " + ToStr(paperWidth_) + " " + ToStr(paperHeight_) + "]\r";
    text += "/CropBox [" + ToStr(margin_) + " " + ToStr(margin_) + " " + ToStr(paperWidth_ - margin_) + " "
            + ToStr(paperHeight_ - margin_) + "]\r";
    // 1 is the only orientation with an effect here; it makes viewers turn all pages by 90
    // degrees, while the boxes keep their width and height.
    if (orientation_ == 1)
        text += "/Rotate 90";
    text += "\r/Kids [" + pageList_ + " ]\r/Resources " + objectReference(resourcesNumber_) + "\r>>";
    WriteObj(text);
    EndObj();
}

void clsPDF::writeCrossReference()
{
    // Taken before "xref" is written, since startxref must give the offset of that word.
    const qint64 start = out_.position();
    std::string text = "0 ";
    // One more than the highest number, for the free entry 0 that heads the table: with 12 objects
    // both this count and /Size are 13.
    pdf::appendInteger(text, highestObject_ + 1);
    WriteObj("xref");
    WriteObj(text);
    WriteObj("0000000000 65535 f");
    std::string entry;
    for (const qint64 offset : crossReference_) {
        // A number handed out or set aside but never written is listed as free, so the entries
        // after it keep their places.
        if (offset < 0) {
            WriteObj("0000000000 65535 f");
            continue;
        }
        // The offset in ten digits at least, then the generation.
        entry.clear();
        // An offset of 1234 becomes "0000001234 00000 n".
        pdf::appendInteger(entry, offset);
        if (entry.size() < 10)
            entry.insert(0, 10 - entry.size(), '0');
        entry += " 00000 n";
        WriteObj(entry);
    }

    text = "trailer\r<<\r/Size ";
    pdf::appendInteger(text, highestObject_ + 1);
    text += "\r/Info 1 0 R\r/Root 2 0 R\r>>";
    WriteObj(text);
    text = "startxref\r";
    pdf::appendInteger(text, start);
    WriteObj(text);
    WriteObj("%%EOF\r");
}

// ------------------------------------------------------------------ pages

std::int16_t clsPDF::StartPage()
{
    return BeginPage();
}

std::int16_t clsPDF::BeginPage()
{
    return guarded("BeginPage", std::int16_t{0}, [&]() -> std::int16_t {
        // With no file open the result is 0 and nothing is counted; otherwise it is the page's
        // number, starting at 1.
        if (!fileOpen())
            return 0;
        // Both checks come before the count is raised, so a refused call leaves the document
        // unchanged.
        requireNoOpenStream();
        if (pageCount_ >= HighestObjectNumber)
            vb::raise(vb::ErrNo::Overflow);
        ++pageCount_;
        std::int16_t page = 0;
        InitObj(page);
        // The page names its contents before they exist. If the page is object 5, the contents
        // become 6 and their length 7, so nothing else may take a number until the stream is
        // closed.
        WriteObj("<<\r/Type /Page\r/Parent 3 0 R\r/Contents " + objectReference(page + 1) + "\r>>");
        EndObj();
        pageList_ += objectReference(page) + " ";

        std::int16_t contents = 0;
        InitObj(contents);
        WriteObj("<< /Length " + objectReference(page + 2) + " >>\rstream");
        // Set after the "stream" line, so that closeStream counts the content alone.
        StreamStart = out_.position();
        pageOpen_ = true;
        InsertObjectOnPage();
        // In PDF each page's content starts with the default text state, so the remembered values
        // return to those defaults: no extra spacing and 100 percent width.
        charSpacing_ = 0.0f;
        wordSpacing_ = 0.0f;
        horizontalScaling_ = 100.0f;
        return pageCount_;
    });
}

void clsPDF::EndPage()
{
    guarded("EndPage", [&] {
        if (!fileOpen() || !pageOpen_)
            return;
        // Cleared before the stream is closed, so if writing fails there, ClosePDFFile does not
        // try to end the same page again.
        pageOpen_ = false;
        closeStream();
    });
}

// ----------------------------------------------------------------- guards

bool clsPDF::fileOpen() const { return out_.isOpen(); }

bool clsPDF::streamOpen() const { return out_.isOpen() && (pageOpen_ || objectOpen_); }

// Objects are written at once: one made while a content stream is open would
// land inside that stream and take the number its length object was promised.
void clsPDF::requireNoOpenStream() const
{
    if (pageOpen_ || objectOpen_)
        vb::raise(vb::ErrNo::InvalidProcedureCall);
}

vb::Error clsPDF::trappedError(const char* member) const
{
    const QString routine = QStringLiteral("clsPDF_") + QLatin1String(member);
    // Rethrows the exception being handled in order to learn its type, so this may only be called
    // from inside a catch block; elsewhere the bare throw would end the program.
    try {
        throw;
    } catch (const vb::Error& error) {
        vb::Error named = error;
        // A source already set is kept, so an error passing through several methods still names
        // the innermost one.
        if (named.source.isEmpty())
            named.source = routine;
        return named;
    } catch (const std::bad_alloc&) {
        // bad_alloc is itself a std::exception, so its handler must stand before the general one.
        // 7 is Visual Basic's number for out of memory.
        return vb::Error(7, QStringLiteral("Memoria esaurita"), routine);
    } catch (const std::exception& error) {
        return vb::Error(vb::ErrNo::InvalidProcedureCall, QString::fromLocal8Bit(error.what()), routine);
    } catch (...) {
        return vb::Error(vb::ErrNo::InvalidProcedureCall, vb::errorText(vb::ErrNo::InvalidProcedureCall), routine);
    }
}
