#include "dll/modules/gray_search_parameters.h"

#include "dll/engine/conv_registry.h"
#include "dll/engine/element_no_converter.h"
#include "dll/engine/field_access.h"
#include "dll/modules/preset_normalise.h"

RDA_REGISTER_TABLE_CONV(CGraySearchParameterConv, &NormalisePresets<kGraySearchParameterTable>);

namespace {

constexpr FieldRef kModel0 = FieldAt(kGraySearchParameterTable, "Measurement_0.Measurement");
constexpr FieldRef kModel1 = FieldAt(kGraySearchParameterTable, "Measurement_1.Measurement");

// The result items of old data, 1 to 15: the odd ones up to 13 belong to model 0, the even
// ones to model 1, 15 (the co-angle of the two models) to both. 11 and 12 are the models'
// own angles, which the new numbering no longer has. A model counts only when its word is 1.
constexpr int kItems = 15;

bool ItemExists(int item, bool model0, bool model1)
{
    if (item == kItems)
        return model0 && model1;
    return item % 2 == 1 ? model0 : model1;
}

// The existing items of a numbering, in item order: element number n is the n-th.
class Numbering {
public:
    template <class Keep>
    Numbering(bool model0, bool model1, Keep keep)
    {
        for (int item = 1; item <= kItems; ++item)
            if (ItemExists(item, model0, model1) && keep(item))
                items_[count_++] = item;
    }

    // The item that number designates; 0 for none.
    int Item(int number) const { return number >= 0 && number < count_ ? items_[number] : 0; }
    // The number of item; -1 when the numbering lacks it.
    int Number(int item) const
    {
        for (int n = 0; n < count_; ++n)
            if (items_[n] == item)
                return n;
        return -1;
    }

private:
    int items_[kItems] = {};
    int count_ = 0;
};

bool IsOldAngle(int item)
{
    return item == 11 || item == 12;
}

// What the module's block says of each model: enabled only when its word is 1.
bool ModelEnabled(const uint8_t* block, const FieldRef& model, uint8_t swap)
{
    return ReadInt(block, model, swap) == 1;
}

const ElementNoRuleRegistrar kRenumbering{3, &CGraySearchParameterConv::ConvertOldElementNo};

} // namespace

int CGraySearchParameterConv::ConvertOldResultElementNo(int elementNo, int model0, int model1)
{
    const bool m0 = model0 == 1;
    const bool m1 = model1 == 1;
    const int item = Numbering(m0, m1, [](int) { return true; }).Item(elementNo);
    return Numbering(m0, m1, [](int i) { return !IsOldAngle(i); }).Number(item);
}

int CGraySearchParameterConv::ConvertOldAdjustElementNo(int elementNo, int model0, int model1)
{
    const bool m0 = model0 == 1;
    const bool m1 = model1 == 1;
    const int item = Numbering(m0, m1, [](int i) { return IsOldAngle(i) || i == kItems; }).Item(elementNo);
    return Numbering(m0, m1, [](int i) { return i == kItems; }).Number(item);
}

int CGraySearchParameterConv::ConvertOldElementNo(int version, int moduleIndex, int elementNo,
                                                  const void* moduleTable, int referenceKind, uint8_t swap)
{
    if (version >= 5000000)
        return elementNo;
    const uint8_t* block = ModuleParameterBlock(moduleTable, moduleIndex);
    if (!block)
        return elementNo;
    const int model0 = ModelEnabled(block, kModel0, swap) ? 1 : 0;
    const int model1 = ModelEnabled(block, kModel1, swap) ? 1 : 0;
    switch (referenceKind) {
    case 0:
    case 1:
        return ConvertOldResultElementNo(elementNo, model0, model1);
    case 4:
        return ConvertOldAdjustElementNo(elementNo, model0, model1);
    default:
        return elementNo;
    }
}
