#!/bin/sh
# Draws the files that ship beside the program: the sample pictures, the two
# cursors and the program icon. Everything is made from scratch here, so the
# results can be regenerated at any time. Needs ImageMagick's convert, awk and
# python3 (standard library only).
#
#   scripts/make-resources.sh            regenerate everything under resources/
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
res="$here/resources"
samples="$res/Samples"
bold=DejaVu-Sans-Bold
plain=DejaVu-Sans

mkdir -p "$samples" "$res/icons"
rm -f "$samples"/*

# PNG without the chunks that change at every run (dates) or that viewers
# never need; pHYs stays when a density was given.
png_clean='-define png:exclude-chunks=date,time,bKGD,tEXt,zTXt,iTXt,gAMA,cHRM'

# Points "x,y x,y ..." of a wave line across width w at height y0 with the
# given amplitude, period and phase, closed along the bottom edge at height h.
wave() {
    awk -v w="$1" -v h="$2" -v y0="$3" -v amp="$4" -v period="$5" -v phase="$6" 'BEGIN {
        printf "0,%d ", h
        for (x = 0; x <= w; x += 8)
            printf "%d,%d ", x, y0 + amp * sin(6.2832 * x / period + phase)
        printf "%d,%d", w, h
    }'
}

# The same wave as an open stroke, drawn as short round-capped lines (this
# convert closes stroked polylines and paths on its own).
wave_line() {
    awk -v w="$1" -v y0="$2" -v amp="$3" -v period="$4" -v phase="$5" 'BEGIN {
        printf "stroke-linecap round "
        for (x = 0; x < w; x += 8) {
            printf "line %d,%d %d,%d ", x, y0 + amp * sin(6.2832 * x / period + phase),
                x + 8, y0 + amp * sin(6.2832 * (x + 8) / period + phase)
        }
    }'
}

# 1: PNG with a resolution (96 dpi).
convert -size 800x600 gradient:'#fdd38a-#f0705a' \
    -fill '#fff3c4' -draw 'circle 560,300 560,220' \
    -fill '#7a4a8c' -draw 'polygon 0,600 0,420 180,340 360,430 520,360 800,450 800,600' \
    -fill '#4d2e63' -draw 'polygon 0,600 0,500 220,440 430,520 640,460 800,520 800,600' \
    -font $bold -pointsize 44 -fill '#00000055' -annotate +42+92 'Sample 1' \
    -fill white -annotate +40+90 'Sample 1' \
    -font $plain -pointsize 22 -annotate +42+126 'Sunrise over the hills' \
    -set units PixelsPerInch -set density 96 \
    -alpha off -depth 8 $png_clean "$samples/sample-01-sunrise.png"

# 2: JPEG with a resolution (72 dpi in the JFIF header).
convert \
    \( -size 1024x430 gradient:'#5fa8e8-#cfe8f7' \) \
    \( -size 1024x338 gradient:'#9fcde8-#2f6f9a' \) -append \
    -fill '#3d6b4f' -draw 'polygon 0,430 0,300 140,220 300,330 470,180 640,320 800,240 1024,340 1024,430' \
    -fill '#28503a' -draw 'polygon 0,430 0,380 200,330 420,400 700,350 1024,410 1024,430' \
    -fill '#ffffff66' -draw 'rectangle 120,470 420,474' -draw 'rectangle 560,520 900,524' \
    -draw 'rectangle 260,600 640,604' \
    -fill '#ffffff' -draw 'ellipse 820,110 70,26 0,360' -draw 'ellipse 880,95 60,30 0,360' \
    -font $bold -pointsize 56 -fill '#1e3a52' -annotate +48+96 'Sample 2' \
    -font $plain -pointsize 26 -annotate +50+136 'A calm mountain lake' \
    -strip -set units PixelsPerInch -set density 72 \
    -quality 82 -sampling-factor 2x2 "$samples/sample-02-lake.jpg"

# 3: portrait JPEG without a resolution.
convert -size 600x1000 gradient:'#1b1f4b-#7d5ba6' \
    -fill '#fffbe0' -draw 'circle 470,150 470,110' \
    -fill '#ffffffaa' -draw 'point 80,90' -draw 'circle 120,200 121,200' \
    -draw 'circle 300,80 301,80' -draw 'circle 530,330 531,330' -draw 'circle 60,420 61,420' \
    -fill '#2b2440' -draw 'polygon 0,1000 0,860 160,820 330,870 600,830 600,1000' \
    -fill '#e9e4f2' -draw 'polygon 250,860 270,420 330,420 350,860' \
    -fill '#d9534f' -draw 'rectangle 266,500 334,540' -draw 'rectangle 258,640 342,680' \
    -fill '#3a3355' -draw 'rectangle 256,380 344,420' \
    -fill '#ffe58a' -draw 'rectangle 272,340 328,380' \
    -fill '#3a3355' -draw 'polygon 262,340 300,300 338,340' \
    -fill '#ffe58a44' -draw 'polygon 328,350 600,260 600,460' \
    -font $bold -pointsize 52 -fill white -annotate +40+930 'Sample 3' \
    -font $plain -pointsize 24 -annotate +42+968 'A lighthouse at night, portrait' \
    -quality 80 -strip "$samples/sample-03-lighthouse.jpg"

# 4: very wide PNG without a resolution.
convert -size 2000x250 gradient:'#a8e0f0-#e8f7fb' \
    -fill '#4aa3c7' -draw "polygon $(wave 2000 250 150 14 260 0)" \
    -fill '#2f7fa8' -draw "polygon $(wave 2000 250 180 12 340 1.3)" \
    -fill '#1d5a80' -draw "polygon $(wave 2000 250 210 10 420 2.1)" \
    -fill '#f6d28b' -draw 'circle 1780,70 1780,36' \
    -font $bold -pointsize 48 -fill '#1d5a80' -annotate +40+70 'Sample 4' \
    -font $plain -pointsize 24 -annotate +300+68 'A very wide panorama of the sea' \
    -alpha off -depth 8 $png_clean "$samples/sample-04-panorama.png"

# 5: GIF with flat shapes (GIF has no resolution).
convert -size 480x360 xc:'#f5f1e8' \
    -fill '#e07a5f' -draw 'circle 130,170 130,90' \
    -fill '#3d405b' -draw 'rectangle 230,100 370,240' \
    -fill '#81b29a' -draw 'polygon 300,300 380,160 460,300' \
    -fill '#f2cc8f' -draw 'polygon 40,330 90,260 140,330' \
    -font $bold -pointsize 36 -fill '#3d405b' -annotate +24+56 'Sample 5' \
    -font $plain -pointsize 18 -annotate +26+84 'Flat shapes in 16 colours' \
    +dither -colors 16 "$samples/sample-05-shapes.gif"

# 6: 24-bit BMP with a resolution (96 dpi as pixels per metre).
convert -size 240x180 xc:'#fafafa' \
    -fill '#6c8ebf' -draw 'rectangle 10,40 75,105' -draw 'rectangle 165,110 230,170' \
    -fill '#d79b00' -draw 'rectangle 87,40 152,105' -draw 'rectangle 10,110 75,170' \
    -fill '#82b366' -draw 'rectangle 165,40 230,105' -draw 'rectangle 87,110 152,170' \
    -font $bold -pointsize 22 -fill '#333333' -annotate +10+28 'Sample 6' \
    -set units PixelsPerInch -set density 96 \
    -alpha off -type TrueColor "BMP3:$samples/sample-06-tiles.bmp"

# 7: a tiny PNG with a high resolution (300 dpi).
convert -size 64x64 xc:none \
    -fill '#2a9d8f' -draw 'roundrectangle 2,2 61,61 12,12' \
    -font $bold -pointsize 38 -fill white -gravity center -annotate +0+1 '7' \
    -set units PixelsPerInch -set density 300 \
    -depth 8 $png_clean "$samples/sample-07-badge.png"

# 8: a small GIF of stripes.
convert -size 160x120 gradient:'#0b3954-#087e8b' \
    -fill '#bfd7ea' -draw "polygon $(wave 160 120 70 6 80 0)" \
    -fill '#ff5a5f' -draw "polygon $(wave 160 120 95 5 60 1)" \
    -font $bold -pointsize 18 -fill white -annotate +8+24 'Sample 8' \
    +dither -colors 32 "$samples/sample-08-stripes.gif"

# 9: a large JPEG (1920x1080, 150 dpi).
convert -size 1920x1080 gradient:'#050a1f-#10284a' \
    \( -size 1920x1080 xc:none -fill none -stroke '#3ddc97cc' -strokewidth 70 \
       -draw "$(wave_line 1920 520 90 900 0.3)" -blur 0x45 \) -composite \
    \( -size 1920x1080 xc:none -fill none -stroke '#8b5cf6aa' -strokewidth 90 \
       -draw "$(wave_line 1920 380 70 700 2.0)" -blur 0x55 \) -composite \
    \( -size 1920x1080 xc:none -fill none -stroke '#b8f5d688' -strokewidth 20 \
       -draw "$(wave_line 1920 540 80 900 0.4)" -blur 0x12 \) -composite \
    -stroke none -fill '#070d1a' -draw 'polygon 0,1080 0,900 260,820 520,930 820,840 1120,950 1460,860 1920,940 1920,1080' \
    -font $bold -pointsize 90 -fill white -annotate +80+170 'Sample 9' \
    -font $plain -pointsize 40 -annotate +86+232 'Northern lights, 1920 x 1080' \
    -strip -set units PixelsPerInch -set density 150 \
    -quality 78 -sampling-factor 2x2 "$samples/sample-09-aurora.jpg"

# 10: a 16-colour palette BMP without a resolution.
convert -size 96x96 xc:'#fff8f0' \
    -fill '#ef476f' -draw 'circle 24,24 24,12' -draw 'circle 72,72 72,60' \
    -fill '#118ab2' -draw 'circle 72,24 72,12' -draw 'circle 24,72 24,60' \
    -fill '#ffd166' -draw 'circle 48,48 48,38' \
    -font $bold -pointsize 14 -fill '#073b4c' -gravity center -annotate +0+0 '10' \
    +dither -colors 16 -type Palette "BMP3:$samples/sample-10-dots.bmp"

python3 "$res/make_cursors.py" "$res"
sh "$res/icons/render-icons.sh"
