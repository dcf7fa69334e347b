// Reusable drawn objects: content written once as a form object and placed
// on any page by name, also before it is defined (the "pag. N di M" footers
// are made once the page count is known).
#include "pdf/clsPDF.h"

#include "pdf/pdfnumber.h"
#include "pdf/winansi.h"

void clsPDF::StartObject(const QString& name, std::int32_t flags)
{
    guarded("StartObject", [&] {
        if (!fileOpen())
            return;
        requireNoOpenStream();
        if (ObjectCount >= 32767)
            vb::raise(vb::ErrNo::Overflow);
        std::int16_t number = 0;
        InitObj(number);
        std::string text = "<<\r/Type /XObject\r/Subtype /Form\r/FormType 1\r/Name /";
        pdf::appendWinAnsi(text, name);
        text += "\r/BBox [" + ToStr(margin_) + " " + ToStr(margin_) + " " + ToStr(paperWidth_ - margin_) + " "
                + ToStr(paperHeight_ - margin_) + "]\r/Matrix [1 0 0 1 0 0]\r/Length ";
        pdf::appendInteger(text, number + 1);
        text += " 0 R >>\rstream";
        WriteObj(text);
        StreamStart = out_.position();
        objectOpen_ = true;

        FormEntries += resourceEntry(name, number);
        ++ObjectCount;
        // Only an object some pages draw by themselves is looked at again
        // at every page's start; one drawn only where asked for (a
        // document's page count, made once per document of a long print)
        // is not, so that starting a page does not cost more with every
        // object made before it.
        if ((flags & 6) != 0)
            ObjectList.push_back(ObjectEntry{name, flags});
    });
}

void clsPDF::EndObject()
{
    guarded("EndObject", [&] {
        if (!fileOpen() || !objectOpen_)
            return;
        objectOpen_ = false;
        closeStream();
    });
}

void clsPDF::DrawObject(const QString& name)
{
    guarded("DrawObject", [&] {
        if (!streamOpen())
            return;
        line_.assign("/");
        pdf::appendWinAnsi(line_, name);
        line_ += " Do";
        WriteObj(line_);
    });
}

void clsPDF::InsertObjectOnPage()
{
    guarded("InsertObjectOnPage", [&] {
        const std::int32_t page = pageCount_;
        const bool even = page % 2 == 0;
        for (const ObjectEntry& entry : ObjectList) {
            const std::int32_t flags = entry.Flags;
            const bool everyPage = (flags & 7) == 7;
            const bool evenPage = even && (flags & 2) != 0;
            const bool oddPage = !even && (flags & 4) != 0 && !((flags & 8) != 0 && page == 1);
            if (everyPage || evenPage || oddPage)
                DrawObject(entry.Name);
        }
    });
}
