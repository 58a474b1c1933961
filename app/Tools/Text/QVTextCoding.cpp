#include "app/Tools/Text/QVTextCoding.h"

#include <vector>

#include "platform/base/Array.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/Number.h"

namespace {

std::vector<double> qvCodingNumbers(base::KeyedUnarchiver& coder, std::string_view key) {
    std::vector<double> numbers;
    auto array = coder.decodeObjectOfClass<base::Array>(key);
    if (!array) return numbers;
    numbers.reserve(array->count());
    for (std::size_t i = 0; i < array->count(); ++i) {
        auto number = base::as<base::Number>(array->objectAtIndex(i));
        if (!number) {
            coder.failWithError(base::Error("QVTextCoding", 1, "a number was expected"));
            return {};
        }
        numbers.push_back(number->doubleValue());
    }
    return numbers;
}

// Fill rule, line width, then each element: its kind and three points.
std::optional<gfx::Path> qvCodingPathOf(const std::vector<double>& n, bool& damaged) {
    if (n.size() < 2 || (n.size() - 2) % 7 != 0) return std::nullopt;
    gfx::Path path;
    path.usesEvenOddFillRule = n[0] != 0;
    path.lineWidth = n[1];
    for (std::size_t i = 2; i < n.size(); i += 7) {
        gfx::Point p0{n[i + 1], n[i + 2]}, p1{n[i + 3], n[i + 4]}, p2{n[i + 5], n[i + 6]};
        if (!(n[i] >= 0 && n[i] <= 4)) {
            damaged = true;
            return std::nullopt;
        }
        switch (static_cast<int>(n[i])) {
        case 0: path.moveTo(p0); break;
        case 1: path.lineTo(p0); break;
        case 2: path.quadCurveTo(p0, p1); break;
        case 3: path.curveTo(p0, p1, p2); break;
        case 4: path.closePath(); break;
        default: damaged = true; return std::nullopt;
        }
    }
    return path;
}

} // namespace

void QVTextEncodeColor(base::KeyedArchiver& coder, const std::optional<gfx::Color>& color, std::string_view key) {
    if (!color) return;
    coder.encodeObject(base::Array::make({base::Number::make(color->red), base::Number::make(color->green),
                                          base::Number::make(color->blue), base::Number::make(color->alpha)}),
                       key);
}

std::optional<gfx::Color> QVTextDecodeColor(base::KeyedUnarchiver& coder, std::string_view key) {
    std::vector<double> c = qvCodingNumbers(coder, key);
    if (c.size() != 4) return std::nullopt;
    return gfx::Color(c[0], c[1], c[2], c[3]);
}

base::ObjectPtr QVTextPathObject(const gfx::Path& path) {
    std::vector<base::ObjectPtr> numbers;
    numbers.push_back(base::Number::make(path.usesEvenOddFillRule ? 1 : 0));
    numbers.push_back(base::Number::make(path.lineWidth));
    for (const auto& element : path.elements()) {
        numbers.push_back(base::Number::make(static_cast<int>(element.kind)));
        for (const auto& p : element.points) {
            numbers.push_back(base::Number::make(p.x));
            numbers.push_back(base::Number::make(p.y));
        }
    }
    return base::Array::make(std::move(numbers));
}

void QVTextEncodePath(base::KeyedArchiver& coder, const std::optional<gfx::Path>& path, std::string_view key) {
    if (!path) return;
    coder.encodeObject(QVTextPathObject(*path), key);
}

std::optional<gfx::Path> QVTextPathFromObject(const base::ObjectPtr& object) {
    auto array = base::as<base::Array>(object);
    if (!array) return std::nullopt;
    std::vector<double> numbers;
    numbers.reserve(array->count());
    for (std::size_t i = 0; i < array->count(); ++i) {
        auto number = base::as<base::Number>(array->objectAtIndex(i));
        if (!number) return std::nullopt;
        numbers.push_back(number->doubleValue());
    }
    bool damaged = false;
    return qvCodingPathOf(numbers, damaged);
}

std::optional<gfx::Path> QVTextDecodePath(base::KeyedUnarchiver& coder, std::string_view key) {
    bool damaged = false;
    auto path = qvCodingPathOf(qvCodingNumbers(coder, key), damaged);
    if (damaged) coder.failWithError(base::Error("QVTextCoding", 2, "unknown path element"));
    return path;
}
