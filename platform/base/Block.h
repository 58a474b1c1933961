#pragma once

#include <functional>
#include <memory>
#include <typeinfo>

#include "platform/base/Object.h"

namespace base {

template <class Signature>
class TypedBlock;

// A callable as an object ("@?" in encodings): what a block property holds
// when read by name, and what a dictionary or array can carry. It is typed by
// its signature; function<Sig>() gives the callable back when Sig matches.
class Block : public Object {
    QV_CLASS_NAMED(Block, "NSBlock", Object)

    template <class Signature>
    static std::shared_ptr<Block> make(std::function<Signature> function) {
        return std::make_shared<TypedBlock<Signature>>(std::move(function));
    }

    virtual const std::type_info& signature() const = 0;
    virtual bool empty() const = 0;

    template <class Signature>
    const std::function<Signature>* function() const {
        if (signature() != typeid(Signature)) return nullptr;
        return &static_cast<const TypedBlock<Signature>&>(*this).callable();
    }

    std::string description() const override;

protected:
    Block() = default;
};

template <class Signature>
class TypedBlock final : public Block {
public:
    explicit TypedBlock(std::function<Signature> function) : function_(std::move(function)) {}
    const std::type_info& signature() const override { return typeid(Signature); }
    bool empty() const override { return !function_; }
    const std::function<Signature>& callable() const { return function_; }

private:
    std::function<Signature> function_;
};

using BlockPtr = std::shared_ptr<Block>;

} // namespace base
