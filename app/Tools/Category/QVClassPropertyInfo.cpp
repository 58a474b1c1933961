#include "app/Tools/Category/QVClassPropertyInfo.h"

#include "app/Tools/Category/QVTypeFromEncoding.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Property.h"

QV_REGISTER_CLASS(QVClassPropertyInfo)

std::shared_ptr<QVClassPropertyInfo> QVClassPropertyInfo::create(const base::Property* property) {
    if (!property) return nullptr;
    return std::make_shared<QVClassPropertyInfo>(*property);
}

QVClassPropertyInfo::QVClassPropertyInfo(const base::Property& property)
    : property_(&property), name_(property.name()) {
    for (const base::PropertyAttribute& attribute : property.attributeList()) {
        switch (attribute.name) {
        case 'T':
            typeEncoding_ = attribute.value;
            type_ = QVTypeFromEncoding(typeEncoding_); // replaces whatever came before
            if ((type_ & QVEncodingTypeMask) == QVEncodingTypeObject && typeEncoding_.size() >= 4) {
                // @"Name": without the "@", the opening and the closing quote.
                std::string className = typeEncoding_.substr(2, typeEncoding_.size() - 3);
                cls_ = base::Class::named(className);
            }
            break;
        case 'R': type_ |= QVEncodingTypePropertyReadonly; break;
        case 'C': type_ |= QVEncodingTypePropertyCopy; break;
        case '&': type_ |= QVEncodingTypePropertyRetain; break;
        case 'N': type_ |= QVEncodingTypePropertyNonatomic; break;
        case 'D': type_ |= QVEncodingTypePropertyDynamic; break;
        case 'W': type_ |= QVEncodingTypePropertyWeak; break;
        case 'G':
            type_ |= QVEncodingTypePropertyCustomGetter;
            getter_ = attribute.value;
            break;
        case 'S':
            type_ |= QVEncodingTypePropertyCustomSetter;
            setter_ = attribute.value;
            break;
        case 'V': ivarName_ = attribute.value; break;
        default: break;
        }
    }
    if (!name_.empty()) {
        if (getter_.empty()) getter_ = name_;
        if (setter_.empty()) {
            std::string first = name_.substr(0, 1);
            if (first[0] >= 'a' && first[0] <= 'z') first[0] = static_cast<char>(first[0] - 'a' + 'A');
            setter_ = "set" + first + name_.substr(1) + ":";
        }
    }
}
