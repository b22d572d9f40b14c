#include "ui/layer_strings.h"

namespace {

constexpr StringEntry kLayerStrings[] = {
    {IDS_LAYER_NUMBER_OUT_OF_RANGE, "%1 is not a valid entry. Specify a value between %2 and %3.",
     "%1 は入力できない値です。%2 から %3 までの値を入力してください。"},
    {IDS_LAYER_FOLDER_NOT_OPENED, "The folder %1 cannot be opened", "フォルダ %1 を開けません"},
};

} // namespace

CStringTable LayerStrings(LanguageId language)
{
    return CStringTable(kLayerStrings, language);
}
