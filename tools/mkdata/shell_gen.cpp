// Sample data: the text files of the game's shell (the settings screen's help lines), Shift-JIS with
// CR LF line ends like every text file of the data set.
#include "tools/mkdata/dataset.h"

namespace mkdata {

namespace {

// One help line per row of the settings screen; each must stay within 52 bytes.
constexpr const char* kConfigHelp[] = {
    "ＢＧＭの音量を調整します。",
    "効果音の音量を調整します。",
    "メッセージが流れる速さを選びます。",
    "戦闘中のスキル演出を見るかどうか選びます。",
    "パッドのボタン割り当てを変更します。",
    "プロフィール画面で隣に立つ相手を選びます。",
    "ウィンドウの大きさを固定します。（次回起動から）",
    "描画を１フレームおきにして動作を軽くします。",
    "設定を保存して前の画面に戻ります。",
    "音量や表示の設定を初期状態に戻します。",
};

}  // namespace

void AddShellFiles(DataSet& set) {
    std::string text;
    for (const char* line : kConfigHelp) {
        text += line;
        text += "\r\n";
    }
    set.AddText("dat\\vh_dat1\\common\\message\\ConfigMessage.txt", text);
}

}  // namespace mkdata
