#!/usr/bin/env bash
# Draws the program's own pictures into resources/ with ImageMagick: the
# program icon, the toolbar and list pictures, and one header picture per
# dialog. The results are committed; the build does not run this.
set -euo pipefail
bash "$(dirname "$0")/setup.sh" imagemagick
cd "$(dirname "$0")/../resources"
IM=/usr/bin/convert
FONT=DejaVu-Sans-Bold
BLUE='#2374ac'

mkdir -p icons headerimages

# Program icon: a white envelope on the header blue.
for size in 32 64; do
  s=$((size - 1)); m=$((size / 8)); t=$((size * 3 / 10)); b=$((size * 7 / 10))
  $IM -size ${size}x${size} xc:none -fill "$BLUE" -draw "roundrectangle 0,0 $s,$s $m,$m" \
    -fill white -stroke "$BLUE" -strokewidth 1 -draw "rectangle $m,$t $((s - m)),$b" \
    -fill none -draw "polyline $m,$t $((size / 2)),$((size / 2 + 1)) $((s - m)),$t" \
    "icons/hbqd-$size.png"
done

# Toolbar pictures, 32 x 32: a coloured tile with a glyph.
toolbar() { # key colour glyph
  $IM -size 32x32 xc:none -fill "$2" -draw "roundrectangle 1,1 30,30 6,6" \
    -font "$FONT" -pointsize 17 -fill white -gravity center -annotate +0+0 "$3" "icons/$1.png"
}
toolbar campaign  "$BLUE"   "C"
toolbar contact   "#3a8f4b" "☺"
toolbar find      "#6a5acd" "?"
toolbar selectall "#708090" "≡"
toolbar preset    "#d2691e" "1"
toolbar bulk      "#b8860b" "✉"
toolbar process   "#2e8b57" "▶"
toolbar import    "#4682b4" "↓"
toolbar export    "#4682b4" "↑"
toolbar removals  "#b22222" "✕"
toolbar catalog   "#8b4513" "▤"
toolbar help      "#1e90ff" "i"
# The message editor's toolbar.
toolbar new        "$BLUE"   "+"
toolbar save       "#2e8b57" "↓"
toolbar attach     "#708090" "@"
toolbar inline     "#6a5acd" "▣"
toolbar fields     "#d2691e" "{}"
toolbar properties "#708090" "≡"
toolbar html       "#b22222" "<>"
toolbar preview    "#4682b4" "◉"
toolbar send       "#b8860b" "✉"

# List pictures, 16 x 16.
small() { # key colour glyph
  $IM -size 16x16 xc:none -fill "$2" -draw "roundrectangle 0,0 15,15 3,3" \
    -font "$FONT" -pointsize 10 -fill white -gravity center -annotate +0+0 "$3" "icons/small-$1.png"
}
small folder     "#daa520" "▭"
small campaign   "$BLUE"   "C"
small qdmessage  "#b8860b" "✉"
small importfile "#4682b4" "↓"
small process    "#2e8b57" "▶"
small contact    "#3a8f4b" "☺"
# The action pictures of the message grid: view, edit, pick a file.
small view       "#6a5acd" "◉"
small edit       "#d2691e" "✎"
small browse     "#708090" "…"

# Header strip picture: the header blue fading to the right, a few pale
# rings at the right end. One picture, saved under every dialog's name.
$IM -size 640x60 gradient:"$BLUE"-'#5fa0d0' -rotate 90 -rotate 180 -rotate 90 \
  -fill none -stroke '#ffffff30' -strokewidth 2 \
  -draw "circle 560,30 560,8" -draw "circle 600,30 600,2" -draw "circle 620,50 620,20" \
  -colors 32 /tmp/hbqd-header.gif
for name in frmabout frmaccountconfig frmadvancedlistops frmbldlistaddressinfo frmbldlistcustom \
  frmbldlisteffectivedates frmbulksend frmcampaigncopy frmcampaigndefinition frmcampaignsendpreview \
  frmcampaignspecific frmcontact frmcontactcampaignhistory frmcontactcustom frmimportpreview \
  frmpreviewoutlookmessages frmprocessmultiple frmprocesssingle frmqdcampaignops frmqdcatalogentry \
  frmqdcataloglist frmqdcatalogselect frmqdcustomfielddef frmqddatabaselocation frmqdexport \
  frmqdexportharborlyn frmqdfinditem frmqdhistory frmqdimport frmqdimportfiles frmqdimportgeneral \
  frmqdquicksendtext frmqdremove frmqdsetmultipleproperties frmqdtestmode frmqdupdate \
  frmsingle1a frmsinglesend frmsinglesendconfig frmupdatepreview; do
  cp /tmp/hbqd-header.gif "headerimages/$name.gif"
done
# The message editor's dialogs share one strip, 45 pixels high; its About box has its own.
# The single-send program's directory search and catalog picker have 45-pixel strips too.
$IM /tmp/hbqd-header.gif -crop 640x45+0+8 +repage headerimages/frmeditor1.gif
for name in frmsingle1catalog frmsingle1find; do
  cp headerimages/frmeditor1.gif "headerimages/$name.gif"
done
cp /tmp/hbqd-header.gif headerimages/frmabouteditor.gif
rm -f /tmp/hbqd-header.gif
