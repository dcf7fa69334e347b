// Images: uncompressed BMP pictures (the letterhead logo) written as image
// objects and drawn by name.
#include "pdf/clsPDF.h"

#include "pdf/bmpimage.h"
#include "pdf/pdfnumber.h"
#include "pdf/winansi.h"

#include <QFile>

// Decodes first and writes afterwards, so a picture that is refused adds no object to the file.
// The same grey value must go to both steps, since it governs the decoding and the colour space
// named for the result.
bool clsPDF::LoadImgFromBMPFile(const QString& name, const QString& path, std::int32_t grey)
{
    return guarded("LoadImgFromBMPFile", false, [&] {
        if (!fileOpen())
            return false;
        requireNoOpenStream();
        std::string samples;
        std::string palette;
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::uint8_t bits = 0;
        if (!LeggeBMP(path, samples, palette, width, height, bits, grey))
            return false;
        LoadImgFromArray(name, samples, palette, width, height, bits, grey);
        return true;
    });
}

// The output arguments are assigned only once decoding has succeeded; after a false result they
// still hold what the caller put there.
bool clsPDF::LeggeBMP(const QString& path, std::string& samples, std::string& palette, std::int32_t& width,
                      std::int32_t& height, std::uint8_t& bits, std::int32_t grey)
{
    return guarded("LeggeBMP", false, [&] {
        QFile file(path);
        // A missing file is an ordinary false, but one that exists and cannot be opened raises an
        // error.
        if (!file.exists())
            return false;
        if (!file.open(QIODevice::ReadOnly))
            vb::raise(vb::ErrNo::PathFileAccess);
        const QByteArray bytes = file.readAll();
        pdf::DecodedImage image;
        // The view is built from pointer and length, so zero bytes in the picture do not cut it
        // short. It borrows from bytes, which must stay alive during the call.
        const pdf::BmpResult result =
            pdf::decodeBmp(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), grey != 0, image);
        // A picture of a kind we do not read is refused whole, as a file that
        // is no BMP at all is: the page is printed without it.
        if (result != pdf::BmpResult::Decoded)
            return false;
        // Moved rather than copied, as the samples can be large and image is not used again.
        samples = std::move(image.samples);
        palette = std::move(image.palette);
        width = image.width;
        height = image.height;
        bits = image.bits;
        return true;
    });
}

// Writes consecutive objects that refer to each other by number: the image n, its length n + 1
// and, below 24 bits, its palette n + 2. The references are written ahead of their targets, so the
// order must not change and no other object may come between them.
void clsPDF::LoadImgFromArray(const QString& name, const std::string& samples, const std::string& palette,
                              std::int32_t width, std::int32_t height, std::uint8_t bits, std::int32_t grey)
{
    guarded("LoadImgFromArray", [&] {
        if (!fileOpen())
            return;
        requireNoOpenStream();
        if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
            vb::raise(vb::ErrNo::InvalidProcedureCall);
        const char* colourSpace = grey != 0 ? "DeviceGray" : "DeviceRGB";
        // Encoded before anything is written, because the length object must count the bytes as
        // stored, not the raw samples.
        const std::string stream = ascii85_ ? ToASCII85(samples) : samples;

        std::int16_t number = 0;
        InitObj(number);
        std::string text = "<<\r/Type /XObject\r/Subtype /Image\r/Name /";
        pdf::appendWinAnsi(text, name);
        text += "\r/Width ";
        pdf::appendInteger(text, width);
        text += "\r/Height ";
        pdf::appendInteger(text, height);
        // The flag that chose the encoding also decides whether the filter is named; a viewer
        // could not read the samples if the two differed.
        if (ascii85_)
            text += "\r/Filter /ASCII85Decode";
        WriteObj(text);

        // PDF counts bits per colour component, so 24 bits a pixel is written as 8. Smaller depths
        // hold palette indexes and need an /Indexed colour space.
        if (bits == 24) {
            text = "/BitsPerComponent 8\r/ColorSpace /";
            text += colourSpace;
        } else {
            text = "/BitsPerComponent ";
            pdf::appendInteger(text, bits);
            text += "\r/ColorSpace [/Indexed /";
            text += colourSpace;
            text += ' ';
            // The highest palette index: 1 for 1 bit, 15 for 4 bits and 255 for 8 bits.
            pdf::appendInteger(text, (1 << bits) - 1);
            text += ' ';
            pdf::appendInteger(text, number + 2);
            text += " 0 R]";
        }
        text += "\r/Length ";
        pdf::appendInteger(text, number + 1);
        text += " 0 R";
        WriteObj(text);
        // The carriage return before endstream is not part of the data and is left out of the
        // length.
        WriteObj(">>\rstream\r\n" + stream + "\rendstream");
        EndObj();
        ImageEntries += resourceEntry(name, number);

        // Has to follow the image directly to receive the number already promised as its /Length.
        writeLengthObject(static_cast<qint64>(stream.size()));

        if (bits == 24)
            return;
        // The palette's length is written straight into its dictionary, so this stream needs no
        // length object of its own.
        const std::string paletteStream = ascii85_ ? ToASCII85(palette) : palette;
        std::int16_t paletteNumber = 0;
        // The number received is not used afterwards: the image has already named this object as
        // number + 2.
        InitObj(paletteNumber);
        text = "<<";
        if (ascii85_)
            text += "/Filter /ASCII85Decode\r";
        text += "/Length ";
        pdf::appendInteger(text, static_cast<long long>(paletteStream.size()));
        text += " >>\rstream\r\n" + paletteStream + "\rendstream";
        WriteObj(text);
        EndObj();
    });
}

std::string clsPDF::ToASCII85(const std::string& bytes)
{
    return guarded("ToASCII85", std::string(), [&] { return pdf::toAscii85(bytes); });
}

void clsPDF::DrawImg(const QString& name, float x, float y, float width, float height)
{
    guarded("DrawImg", [&] {
        // Drawing operators belong inside a content stream, so without an open one nothing is
        // written.
        if (!streamOpen())
            return;
        // The unit square goes to the rectangle below (x, y): the first sample
        // row, the picture's bottom row, lands at the bottom.
        std::string text = "q\r";
        // The matrix is width 0 0 -height x y. With width 100 and height 40 at (20, 300), the unit
        // square's corner (0, 0) goes to (20, 300) and (1, 1) to (120, 260). The minus sign is
        // written as text, so the height itself must not be negative.
        pdf::appendNumber(text, ToSpace(width), 3);
        text += "  0 0 -";
        pdf::appendNumber(text, ToSpace(height), 3);
        text += ' ';
        pdf::appendNumber(text, ToSpace(x), 3);
        text += ' ';
        pdf::appendNumber(text, ToSpace(y), 3);
        text += " cm\r/";
        pdf::appendWinAnsi(text, name);
        // Q restores the state saved by q, so the matrix does not move what is drawn after the
        // picture.
        text += " Do\rQ";
        WriteObj(text);
    });
}
