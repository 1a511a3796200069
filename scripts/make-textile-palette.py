#!/usr/bin/env python3
"""Writes data/color/Textile.fcr, the working palette the palette window starts with.

Palette file, little-endian: "CP", u16 version 110, then 256 records of a plain
colour (u16 kind 0, u16 page 0, u8 number 0, then blue, green, red, 0).

The spread:
  entry 0            black
  entry 1            white (the background colour)
  entries 2 to 21    20 greys, from black up to white in equal steps (i * 255 // 19)
  entries 22 to 251  23 hues, 15.65 degrees apart starting at red (hue k * 360 / 23),
                     ten colours each, in this order:
                       saturation 1.0 at lightness 0.20, 0.30, 0.40, 0.50, 0.60, 0.70, 0.80
                       saturation 0.45 at lightness 0.30, 0.50, 0.70
  entries 252 to 255 black (never shown)
Channels are rounded to the nearest whole number.
"""
import colorsys
import os
import struct

LIGHT_SAT = [(l, 1.0) for l in (0.20, 0.30, 0.40, 0.50, 0.60, 0.70, 0.80)] + \
            [(l, 0.45) for l in (0.30, 0.50, 0.70)]


def spread():
    colours = [(0, 0, 0), (255, 255, 255)]
    colours += [(i * 255 // 19,) * 3 for i in range(20)]
    for k in range(23):
        for light, sat in LIGHT_SAT:
            r, g, b = colorsys.hls_to_rgb(k / 23.0, light, sat)
            colours.append(tuple(int(round(c * 255)) for c in (r, g, b)))
    colours += [(0, 0, 0)] * (256 - len(colours))
    assert len(colours) == 256
    return colours


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "color", "Textile.fcr")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    data = b"CP" + struct.pack("<H", 110)
    for r, g, b in spread():
        data += struct.pack("<HHB4B", 0, 0, 0, b, g, r, 0)
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
