/*
 * Works out page size, document unit and the user-space-to-document matrix from the attributes of
 * the root element. The width is read first because its unit becomes the document unit, into which
 * both sides are then converted. A side without a usable length falls back to the viewBox, and the
 * finished size feeds the viewport mapping and the final flip. Bad values leave as
 * ESvgReadFailure, so no partly filled page is returned.
 */
#include "svg/SvgPage.h"

#include <optional>

#include "svg/SvgLoader.h"
#include "svg/SvgTransform.h"
#include "svg/SvgViewport.h"

namespace kandilor {

namespace {

// Units per inch, so that in, pt and px convert among themselves exactly.
double UnitsPerInch(TSvgLengthUnit Unit) {
    switch (Unit) {
    case TSvgLengthUnit::In:
        return 1;
    case TSvgLengthUnit::Pt:
        return 72;
    case TSvgLengthUnit::Pc:
        return 6;
    case TSvgLengthUnit::Mm:
        return 25.4;
    case TSvgLengthUnit::Cm:
        return 2.54;
    default:
        return 96; // px and plain numbers
    }
}

// The root width's unit, when CorelDRAW has a unit code for it.
TSvgDocumentUnit DocumentUnit(const std::optional<TSvgLength>& Width) {
    if (Width) {
        switch (Width->Unit) {
        case TSvgLengthUnit::In:
            return {kCorelUnitInch, TSvgLengthUnit::In};
        case TSvgLengthUnit::Pt:
            return {kCorelUnitPoint, TSvgLengthUnit::Pt};
        case TSvgLengthUnit::Cm:
            return {kCorelUnitCentimetre, TSvgLengthUnit::Cm};
        default:
            break;
        }
    }
    // Widths in px, pc or plain numbers, and missing or percentage widths, all give a millimetre
    // document.
    return {kCorelUnitMillimetre, TSvgLengthUnit::Mm};
}

double Convert(double Value, TSvgLengthUnit From, TSvgLengthUnit To) {
    if (From == To || (From == TSvgLengthUnit::None && To == TSvgLengthUnit::Px)) {
        return Value;
    }
    // Multiplying before dividing keeps simple cases whole: 72 pt to inches is 72 * 1 / 72 = 1.
    return Value * UnitsPerInch(To) / UnitsPerInch(From);
}

// An absolute root width or height; nothing when missing or a percentage.
std::optional<TSvgLength> PageLength(const pugi::xml_node& Root, const char* Name) {
    const pugi::xml_attribute attribute = Root.attribute(Name);
    if (!attribute) {
        return std::nullopt;
    }
    const std::optional<TSvgLength> length = ParseSvgLength(attribute.value());
    // The sign is tested before the percentage case, so "-5%" throws instead of counting as
    // missing. Zero passes and is caught by the page size check in ReadSvgPage.
    if (!length || length->Unit == TSvgLengthUnit::Em || length->Unit == TSvgLengthUnit::Ex ||
        length->Value < 0) {
        throw ESvgReadFailure(SvgInvalidValueReason(Name));
    }
    if (length->Unit == TSvgLengthUnit::Percent) {
        return std::nullopt;
    }
    return length;
}

} // namespace

TSvgPage ReadSvgPage(const pugi::xml_node& Root) {
    const std::optional<TSvgLength> width = PageLength(Root, "width");
    const std::optional<TSvgLength> height = PageLength(Root, "height");
    std::optional<TSvgViewBox> viewBox;
    if (const pugi::xml_attribute attribute = Root.attribute("viewBox")) {
        viewBox = ParseSvgViewBox(attribute.value());
        if (!viewBox) {
            throw ESvgReadFailure(SvgInvalidValueReason("viewBox"));
        }
    }
    TSvgPage page;
    page.Unit = DocumentUnit(width);
    // Reads page.Unit by reference, so the unit has to be set before the first call. With width
    // "4in" and height "101.6mm" the height becomes 101.6 * 1 / 25.4 = 4 inches. Each side falls
    // back on its own, taking viewBox units as pixels.
    auto side = [&](const std::optional<TSvgLength>& Length, double TSvgViewBox::*Side) {
        if (Length) {
            return Convert(Length->Value, Length->Unit, page.Unit.Unit);
        }
        if (!viewBox) {
            throw ESvgReadFailure(kSvgNoPageSize);
        }
        return Convert((*viewBox).*Side, TSvgLengthUnit::Px, page.Unit.Unit);
    };
    page.Width = side(width, &TSvgViewBox::Width);
    page.Height = side(height, &TSvgViewBox::Height);
    // Written as a negated range so that NaN, which fails every comparison, is rejected too.
    if (!(page.Width > 0 && page.Width <= kMaxSvgCoordinate && page.Height > 0 &&
          page.Height <= kMaxSvgCoordinate)) {
        throw ESvgReadFailure(kSvgBadPageSize);
    }
    TSvgMatrix toPage;
    if (viewBox) {
        const std::optional<TSvgAspect> aspect =
            ParseSvgAspect(Root.attribute("preserveAspectRatio").value());
        if (!aspect) {
            throw ESvgReadFailure(SvgInvalidValueReason("preserveAspectRatio"));
        }
        toPage = SvgViewBoxTransform(*viewBox, *aspect, 0, 0, page.Width, page.Height);
        page.Viewport = TSvgViewport{viewBox->Width, viewBox->Height};
    } else {
        // Without a viewBox one user unit is one pixel. Dividing the page size by this scale gives
        // the viewport in user units: 25.4 mm becomes 96.
        const double scale = Convert(1, TSvgLengthUnit::Px, page.Unit.Unit);
        toPage = SvgScale(scale, scale);
        page.Viewport = TSvgViewport{page.Width / scale, page.Height / scale};
    }
    // Turns y into Height - y. The height is in document units, so the flip belongs after toPage,
    // not before it.
    const TSvgMatrix flip{1, 0, 0, -1, 0, page.Height};
    page.UserToDocument = TSvgMatrix::Compose(flip, toPage);
    return page;
}

} // namespace kandilor
