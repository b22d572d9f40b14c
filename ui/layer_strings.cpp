/*
 * Pairs each message id with its English and Japanese text and serves them as a string table.
 */
#include "ui/layer_strings.h"

namespace {

// The caller fills the placeholders in order: 300 in an address field gives "300 is not a valid
// entry. Specify a value between 0 and 255."
constexpr StringEntry kLayerStrings[] = {
    {IDS_LAYER_NUMBER_OUT_OF_RANGE, "%1 is not a valid entry. Specify a value between %2 and %3.",
     "%1 は入力できない値です。%2 から %3 までの値を入力してください。"},
    {IDS_LAYER_FOLDER_NOT_OPENED, "The folder %1 cannot be opened", "フォルダ %1 を開けません"},
    {IDS_LAYER_LIBRARY_NOT_LOADED, "The conversion library %1 cannot be loaded: %2",
     "変換ライブラリ %1 を読み込めません: %2"},
    {IDS_LAYER_LIBRARY_NO_FUNCTIONS, "it holds none of the conversion library's functions",
     "変換ライブラリの関数がありません"},
};

} // namespace

CStringTable LayerStrings(LanguageId language)
{
    return CStringTable(kLayerStrings, language);
}
