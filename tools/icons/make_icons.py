#!/usr/bin/env python3
"""Writes the program's own icons (resources/img/...) as small SVG files in one style:
a 24 x 24 grid, dark slate outlines, white paper, one or two accent colours.

  tools/icons/make_icons.py [resources/img]

The colour items repaint some icons at run time: the stroke and fill colour icons carry pure
black where the colour shows, the text colour icon pure red."""
import os
import sys

D = "#37474f"   # outline
L = "#ffffff"   # paper
S = "#cfd8dc"   # soft fill
B = "#1e88e5"   # blue accent
O = "#fb8c00"   # orange accent
R = "#e53935"   # red
G = "#43a047"   # green
Y = "#fdd835"   # highlight yellow

def svg(body, size=48):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 24 24">'
            '<g fill="none" stroke-linecap="round" stroke-linejoin="round">%s</g></svg>\n' % (size, size, body))

def page(x=5, y=2.5, w=14, h=19, fold=4, fill=L, stroke=D):
    return ('<path d="M%g %gh%gl%g %gv%gh-%gz" fill="%s" stroke="%s" stroke-width="1.3"/>'
            '<path d="M%g %gv%gh%g" stroke="%s" stroke-width="1.1"/>'
            % (x, y, w - fold, fold, fold, h - fold, w, fill, stroke, x + w - fold, y, fold, fold, stroke))

def lines(x1, x2, ys, color=D, width=1.2):
    return ''.join('<path d="M%g %gH%g" stroke="%s" stroke-width="%g"/>' % (x1, y, x2, color, width) for y in ys)

def line(x1, y1, x2, y2, color=D, width=1.5, extra=''):
    return '<path d="M%g %gL%g %g" stroke="%s" stroke-width="%g" %s/>' % (x1, y1, x2, y2, color, width, extra)

def arrow(x1, y1, x2, y2, color=B, width=1.8, head=3.2):
    import math
    a = math.atan2(y2 - y1, x2 - x1)
    hx1 = x2 - head * math.cos(a - 0.5)
    hy1 = y2 - head * math.sin(a - 0.5)
    hx2 = x2 - head * math.cos(a + 0.5)
    hy2 = y2 - head * math.sin(a + 0.5)
    return (line(x1, y1, x2, y2, color, width) +
            '<path d="M%.2f %.2fL%g %gL%.2f %.2f" stroke="%s" stroke-width="%g"/>' % (hx1, hy1, x2, y2, hx2, hy2, color, width))

def rect(x, y, w, h, fill=L, stroke=D, width=1.3, rx=0):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" stroke="%s" stroke-width="%g"/>' % (
        x, y, w, h, rx, fill, stroke, width)

def circle(cx, cy, r, fill="none", stroke=D, width=1.4):
    return '<circle cx="%g" cy="%g" r="%g" fill="%s" stroke="%s" stroke-width="%g"/>' % (cx, cy, r, fill, stroke, width)

def text(x, y, t, size=6, color=D, weight="bold", anchor="middle", family="sans-serif", style="normal"):
    return ('<text x="%g" y="%g" font-family="%s" font-size="%g" font-weight="%s" font-style="%s" '
            'text-anchor="%s" fill="%s" stroke="none">%s</text>' % (x, y, family, size, weight, style, anchor, color, t))

def badge(t, color=B, x=12, y=13, w=12, h=7):
    return rect(x - w / 2, y, w, h, fill=color, stroke=color, width=1, rx=1.2) + text(x, y + h - 1.6, t, 5.2, L)

def magnifier(cx=10, cy=10, r=5.5, color=D, fill=L):
    import math
    hx = cx + r * 0.72
    hy = cy + r * 0.72
    return circle(cx, cy, r, fill, color, 1.6) + line(hx, hy, hx + 5, hy + 5, color, 2.4)

def pen(x=6, y=18, color=O):
    return ('<path d="M%g %gl10-10 3 3-10 10h-3z" fill="%s" stroke="%s" stroke-width="1.2"/>'
            '<path d="M%g %gl3 3" stroke="%s" stroke-width="1.2"/>' % (x, y, color, D, x + 8, y - 8, D))

def hand(fill=L):
    return ('<path d="M8 21c-2-2-4-5-4.5-7.5-.3-1.3 1.3-2 2.2-1l1.8 2V6c0-1.2 1.8-1.2 1.8 0v5-7c0-1.2 1.9-1.2 1.9 0v7-6'
            'c0-1.2 1.9-1.2 1.9 0v6-4.5c0-1.2 1.9-1.2 1.9 0V15c0 3-1.5 5-3 6z" fill="%s" stroke="%s" stroke-width="1.2"/>'
            % (fill, D))

def ibeam(x=12, color=D):
    return ('<path d="M%g 4h4M%g 20h4M%g 4v16" stroke="%s" stroke-width="1.6"/>' % (x - 2, x - 2, x, color))

def pages_grid(cols, rows, floating=False, cover=False):
    out = ''
    w = 16.0 / cols - 1
    h = 16.0 / rows - 1 if not floating else 7
    for r in range(rows):
        for c in range(cols):
            if cover and r == 0 and c == 0:
                continue
            out += rect(4 + c * (w + 1), 4 + r * (h + 1.5), w, h, fill=L, width=1.1)
    return out

def cam(x=4, y=7):
    return (rect(x, y, 16, 11, fill=S, rx=1.5) + circle(x + 8, y + 5.5, 3.2, L, D, 1.3) +
            '<path d="M%g %gl1.5-2h4l1.5 2" fill="%s" stroke="%s" stroke-width="1.2"/>' % (x + 4.5, y, S, D))

def stamp(color=R):
    return ('<path d="M9 4h6v3l-1 5h4v4H6v-4h4L9 7z" fill="%s" stroke="%s" stroke-width="1.2"/>' % (S, D) +
            rect(5, 17, 14, 3, fill=color, stroke=D, width=1.1))

def field(kind):
    if kind == "pushbutton":
        return rect(3, 7, 18, 10, fill=S, rx=2.5) + text(12, 14, "OK", 5.5)
    if kind == "checkbox":
        return rect(5, 5, 14, 14, fill=L, rx=1.5) + '<path d="M8 12l3 3 5-6" stroke="%s" stroke-width="2"/>' % G
    if kind == "radiobutton":
        return circle(12, 12, 7, L, D, 1.4) + circle(12, 12, 3.2, B, B, 1)
    if kind == "listbox":
        return rect(4, 4, 16, 16, fill=L) + rect(5.5, 9, 13, 3.5, fill=B, stroke=B, width=0.5) + lines(6, 16, [7, 15, 18])
    if kind == "combobox":
        return rect(3, 8, 18, 8, fill=L) + '<path d="M15.5 8v8" stroke="%s" stroke-width="1.1"/><path d="M16.8 11l1.5 2 1.5-2" stroke="%s" stroke-width="1.3"/>' % (D, D) + lines(5, 12, [12])
    return rect(3, 8, 18, 8, fill=L) + text(8.5, 14.3, "ab", 5.5, D, "normal") + line(13, 10, 13, 14, B, 1.2)

def line_end(kind):
    base = line(3, 12, 21 if kind in (0, 8) else 15, 12, D, 1.6)
    if kind == 0:
        return base
    if kind == 1:
        return base + rect(15, 9, 6, 6, fill=D, stroke=D, width=1)
    if kind == 2:
        return base + circle(18, 12, 3, D, D, 1)
    if kind == 3:
        return base + '<path d="M18 8.5l3.5 3.5-3.5 3.5-3.5-3.5z" fill="%s" stroke="%s" stroke-width="1"/>' % (D, D)
    if kind == 4:
        return line(3, 12, 21, 12, D, 1.6) + '<path d="M16 8l5 4-5 4" stroke="%s" stroke-width="1.6"/>' % D
    if kind == 5:
        return base + '<path d="M15 8l6 4-6 4z" fill="%s" stroke="%s" stroke-width="1"/>' % (D, D)
    if kind == 6:
        return line(3, 12, 21, 12, D, 1.6) + '<path d="M21 8l-5 4 5 4" stroke="%s" stroke-width="1.6"/>' % D
    if kind == 7:
        return base + '<path d="M21 8l-6 4 6 4z" fill="%s" stroke="%s" stroke-width="1"/>' % (D, D)
    if kind == 8:
        return base + line(21, 7, 21, 17, D, 1.8)
    return line(3, 12, 19, 12, D, 1.6) + line(16, 17, 22, 7, D, 1.6)

def note_icon(kind):
    bubble = '<path d="M4 5h16v11h-9l-4 4v-4H4z" fill="%s" stroke="%s" stroke-width="1.3"/>' % (Y, D)
    shapes = {
        "check": '<path d="M5 12l5 5 9-10" stroke="%s" stroke-width="2.6"/>' % G,
        "circle": circle(12, 12, 7.5, "none", B, 2.2),
        "comment": bubble + lines(7, 17, [8.5, 11.5], D, 1.1),
        "cross": line(6, 6, 18, 18, R, 2.6) + line(18, 6, 6, 18, R, 2.6),
        "crosshairs": circle(12, 12, 6.5, "none", D, 1.5) + line(12, 3, 12, 21, D, 1.3) + line(3, 12, 21, 12, D, 1.3),
        "help": circle(12, 12, 8.5, B, B, 1) + text(12, 16.2, "?", 11, L),
        "insert": '<path d="M6 18l6-11 6 11" stroke="%s" stroke-width="2.4"/>' % B,
        "key": circle(8, 12, 4, "none", O, 2) + '<path d="M12 12h9M18 12v3M21 12v3" stroke="%s" stroke-width="2"/>' % O,
        "newparagraph": text(12, 17, "NP", 9, D),
        "note": page(5, 3, 14, 18, 4, Y) + lines(8, 16, [10, 13, 16], D, 1.1),
        "paragraph": text(12, 18, "&#182;", 15, D),
        "rightarrow": arrow(4, 12, 20, 12, B, 2.6, 5),
        "rightpointer": '<path d="M5 6l14 6-14 6 4-6z" fill="%s" stroke="%s" stroke-width="1.2"/>' % (B, D),
        "star": '<path d="M12 3l2.7 5.6 6.1.8-4.5 4.2 1.1 6.1L12 16.8l-5.4 2.9 1.1-6.1L3.2 9.4l6.1-.8z" fill="%s" stroke="%s" stroke-width="1.2"/>' % (Y, D),
        "uparrow": arrow(12, 20, 12, 4, B, 2.6, 5),
        "upleftarrow": arrow(19, 19, 6, 6, B, 2.6, 5),
    }
    return shapes[kind]

I = {}
# ---- tools ----
I["menu/tool_hand"] = hand()
I["menu/tool_hand_editor"] = hand() + pen(11, 22, O)
I["menu/tool_text_select"] = rect(3, 6, 18, 12, fill="#bbdefb", stroke="none") + ibeam()
I["menu/tool_magnify_window"] = rect(3, 3, 18, 14, fill=L) + magnifier(13, 13, 4.5)
I["menu/view_zoom_to_area"] = '<rect x="3" y="3" width="13" height="11" fill="none" stroke="%s" stroke-width="1.3" stroke-dasharray="2 1.5"/>' % B + magnifier(13, 13, 4.2)
# ---- start ----
I["menu/start_create_bookmark"] = page() + '<path d="M10 2.5v9l2-2 2 2v-9" fill="%s" stroke="%s" stroke-width="1.2"/>' % (R, D)
I["menu/start_snapshot_complete"] = cam()
I["menu/start_snapshot_clipped"] = cam() + '<rect x="2" y="4" width="20" height="16" fill="none" stroke="%s" stroke-width="1.2" stroke-dasharray="2 1.5"/>' % B
I["menu/start_snapshot_clipped_single_page"] = page(3, 2, 12, 16) + cam(8, 11)
I["menu/save_actual_snapshot_to_file"] = cam(2, 4) + rect(12, 12, 10, 10, fill=B, stroke=D) + rect(14, 12, 6, 4, fill=L, stroke=D, width=1)
I["menu/blackening_text"] = lines(4, 20, [7, 17], D, 1.3) + rect(4, 10, 16, 4, fill="#000000", stroke="#000000", width=1)
I["menu/forms_fields_highlighted"] = rect(3, 5, 18, 6, fill="#ccddff", stroke=B) + rect(3, 14, 18, 6, fill="#ccddff", stroke=B)
I["menu/start_planned_security"] = rect(6, 11, 12, 10, fill=O, rx=1.5) + '<path d="M8.5 11V8a3.5 3.5 0 0 1 7 0v3" stroke="%s" stroke-width="1.6"/>' % D + circle(12, 15.5, 1.3, D, D, 1)
I["misc/help"] = circle(12, 12, 9, B, D, 1.2) + text(12, 16.3, "?", 12, L)
I["misc/about"] = circle(12, 12, 9, L, B, 1.6) + text(12, 17, "i", 12, B, "bold", family="serif")
I["misc/search_update"] = '<path d="M19 12a7 7 0 1 1-2-5" stroke="%s" stroke-width="2"/><path d="M17.5 3v4.5H13" stroke="%s" stroke-width="2"/>' % (G, G) + magnifier(12, 12, 3.2)
I["menu/search_start"] = magnifier(10, 10, 6)
I["menu/search_next"] = magnifier(9, 9, 5) + arrow(14, 20, 22, 20, B, 1.8, 2.5)
I["menu/search_prev"] = magnifier(9, 9, 5) + arrow(22, 20, 14, 20, B, 1.8, 2.5)
I["menu/search_reset"] = magnifier(9, 9, 5) + line(15, 15, 21, 21, R, 2) + line(21, 15, 15, 21, R, 2)
# ---- view ----
I["menu/view_scale_original"] = page() + text(12, 15, "1:1", 6, B)
I["menu/view_constrain_fit_complete"] = rect(2, 2, 20, 20, fill=S, width=1) + page(7, 4, 10, 16, 3)
I["menu/view_constrain_fit_width"] = page(4, 3, 16, 19, 4) + arrow(12, 12, 20, 12, B, 1.5, 2.5) + arrow(12, 12, 4, 12, B, 1.5, 2.5)
I["menu/view_constrain_fit_height"] = page(6, 2, 12, 20, 3) + arrow(12, 12, 12, 21, B, 1.5, 2.5) + arrow(12, 12, 12, 3, B, 1.5, 2.5)
I["menu/view_scale_minus"] = magnifier(10, 10, 6.5) + line(7, 10, 13, 10, B, 2)
I["menu/view_scale_plus"] = magnifier(10, 10, 6.5) + line(7, 10, 13, 10, B, 2) + line(10, 7, 10, 13, B, 2)
I["menu/page_first"] = '<path d="M7 5v14M18 5l-8 7 8 7" stroke="%s" stroke-width="2"/>' % D
I["menu/page_prev"] = '<path d="M15 5l-8 7 8 7" stroke="%s" stroke-width="2"/>' % D
I["menu/page_next"] = '<path d="M9 5l8 7-8 7" stroke="%s" stroke-width="2"/>' % D
I["menu/page_last"] = '<path d="M17 5v14M6 5l8 7-8 7" stroke="%s" stroke-width="2"/>' % D
I["menu/view_history_prev"] = arrow(20, 12, 4, 12, B, 2.2, 5) + circle(20, 12, 1.5, B, B, 1)
I["menu/view_history_next"] = arrow(4, 12, 20, 12, B, 2.2, 5) + circle(4, 12, 1.5, B, B, 1)
I["menu/view_rotate_left"] = page(8, 7, 12, 15, 3) + '<path d="M4 12a8 8 0 0 1 11-8" stroke="%s" stroke-width="1.8"/><path d="M1.5 9.5 4 12.5l3-2.5" stroke="%s" stroke-width="1.8"/>' % (B, B)
I["menu/view_rotate_right"] = page(4, 7, 12, 15, 3) + '<path d="M20 12a8 8 0 0 0-11-8" stroke="%s" stroke-width="1.8"/><path d="M22.5 9.5 20 12.5l-3-2.5" stroke="%s" stroke-width="1.8"/>' % (B, B)
I["menu/__empty"] = ''
I["menu/view_mode_single_page"] = rect(7, 4, 10, 16, fill=L)
I["menu/view_mode_two_page"] = rect(3, 5, 8.5, 14, fill=L) + rect(12.5, 5, 8.5, 14, fill=L)
I["menu/view_mode_two_page_cover"] = rect(12.5, 5, 8.5, 14, fill=L) + rect(3, 5, 8.5, 14, fill="none", stroke=S)
I["menu/view_mode_floating_single_page"] = rect(7, 2, 10, 8, fill=L) + rect(7, 12, 10, 8, fill=L) + line(7, 22, 17, 22, D, 1.2)
I["menu/view_mode_floating_two_page"] = rect(3, 2, 8.5, 8, fill=L) + rect(12.5, 2, 8.5, 8, fill=L) + rect(3, 12, 8.5, 8, fill=L) + rect(12.5, 12, 8.5, 8, fill=L)
I["menu/view_mode_floating_two_page_cover"] = rect(12.5, 2, 8.5, 8, fill=L) + rect(3, 12, 8.5, 8, fill=L) + rect(12.5, 12, 8.5, 8, fill=L) + rect(3, 2, 8.5, 8, fill="none", stroke=S)
I["menu/view_split_none"] = rect(3, 4, 18, 16, fill=L)
I["menu/view_split_horizontal"] = rect(3, 4, 18, 16, fill=L) + line(12, 4, 12, 20, B, 1.8)
I["menu/view_split_vertical"] = rect(3, 4, 18, 16, fill=L) + line(3, 12, 21, 12, B, 1.8)
I["menu/rules_visible"] = rect(2, 2, 20, 5, fill=Y, width=1.1) + rect(2, 2, 5, 20, fill=Y, width=1.1) + lines(9, 9, [], D) + ''.join(line(x, 2, x, 4.5, D, 1) for x in (10, 13, 16, 19)) + ''.join(line(2, y, 4.5, y, D, 1) for y in (10, 13, 16, 19))
I["menu/measure_ruler"] = '<path d="M2 17 17 2l5 5L7 22z" fill="%s" stroke="%s" stroke-width="1.2"/>' % (Y, D) + ''.join(line(5 + k * 3, 14 - k * 3, 7 + k * 3, 16 - k * 3, D, 1) for k in range(4))
I["menu/measure_triangle"] = '<path d="M3 21V5l16 16z" fill="%s" stroke="%s" stroke-width="1.3"/><path d="M7 21v-6l6 6z" fill="%s" stroke="%s" stroke-width="1"/>' % (Y, D, L, D) + '<path d="M3 9a4 4 0 0 1 3 3" stroke="%s" stroke-width="1.2"/>' % B
I["menu/measure_area"] = '<rect x="4" y="4" width="16" height="16" fill="#bbdefb" stroke="%s" stroke-width="1.3" stroke-dasharray="2.5 1.5"/>' % B + text(12, 15, "m&#178;", 6.5, D)
# ---- comment ----
def marked(decoration):
    return text(12, 15, "abc", 9, D, "bold") + decoration
I["menu/comment_text_highlight"] = rect(3, 7, 18, 10, fill=Y, stroke="none") + text(12, 15, "abc", 9, D)
I["menu/comment_text_underline"] = marked(line(3, 18.5, 21, 18.5, B, 1.8))
I["menu/comment_text_strike_out"] = marked(line(3, 12, 21, 12, R, 1.8))
I["menu/comment_text_squiggly"] = marked('<path d="M3 19l2-2 2 2 2-2 2 2 2-2 2 2 2-2 2 2 2-2" stroke="%s" stroke-width="1.4"/>' % G)
I["menu/comment_text_highlight_popup"] = rect(2, 9, 15, 9, fill=Y, stroke="none") + text(9.5, 16, "ab", 8, D) + '<path d="M14 2h8v6h-4l-2 2V8h-2z" fill="%s" stroke="%s" stroke-width="1"/>' % (L, D)
I["menu/comment_text_strike_out_popup"] = text(9.5, 16, "ab", 8, D) + line(2, 13, 17, 13, R, 1.6) + '<path d="M14 2h8v6h-4l-2 2V8h-2z" fill="%s" stroke="%s" stroke-width="1"/>' % (L, D)
I["menu/comment_text_note"] = note_icon("comment")
I["menu/comment_link_rect"] = '<rect x="3" y="5" width="18" height="14" fill="none" stroke="%s" stroke-width="1.3" stroke-dasharray="2.5 1.5"/>' % B + '<path d="M10 14l4-4M8.5 11.5 7 13a2.1 2.1 0 0 0 3 3l1.5-1.5M12.5 9.5 14 8a2.1 2.1 0 0 1 3 3l-1.5 1.5" stroke="%s" stroke-width="1.5"/>' % D
I["menu/comment_text_link"] = text(12, 10, "abc", 8, B) + line(4, 11.5, 20, 11.5, B, 1.2) + '<path d="M10 19l4-4M8.5 16.5 7 18a2.1 2.1 0 0 0 3 3l1.5-1.5M12.5 14.5 14 13a2.1 2.1 0 0 1 3 3l-1.5 1.5" stroke="%s" stroke-width="1.4"/>' % D
I["menu/comment_ink_pen"] = '<path d="M3 20c3-6 6 2 9-4s5 0 7-3" stroke="%s" stroke-width="1.5"/>' % B + pen(10, 15, O)
I["menu/comment_ink_rubber"] = '<path d="M4 16l9-9 6 6-6 6H8z" fill="#f8bbd0" stroke="%s" stroke-width="1.3"/><path d="M9 11l6 6" stroke="%s" stroke-width="1.2"/>' % (D, D) + line(8, 21, 20, 21, D, 1.2)
I["menu/comment_line"] = line(4, 20, 20, 4, D, 2)
I["menu/comment_square"] = rect(4, 5, 16, 14, fill="none", stroke=D, width=2)
I["menu/comment_polygon"] = '<path d="M4 9l7-5 9 5-3 11H7z" stroke="%s" stroke-width="2"/>' % D
I["menu/comment_line_arrow"] = arrow(4, 20, 20, 4, D, 2, 6)
I["menu/comment_ellipse"] = '<ellipse cx="12" cy="12" rx="9" ry="6.5" stroke="%s" stroke-width="2"/>' % D
I["menu/comment_polyline"] = '<path d="M3 18l5-9 5 7 4-10 4 4" stroke="%s" stroke-width="2"/>' % D
I["menu/comment_stamp"] = stamp()
# The stroke and fill colour icons: pure black marks the part that shows the colour.
I["menu/comment_stroke_color"] = ('<path d="M3 19c4-9 8 3 12-5s4-6 6-7" stroke="%s" stroke-width="4.6"/>' % D +
                                  '<path d="M3 19c4-9 8 3 12-5s4-6 6-7" stroke="#000000" stroke-width="2.6"/>')
I["menu/comment_stroke_color_none"] = '<path d="M3 19c4-9 8 3 12-5s4-6 6-7" stroke="%s" stroke-width="3" stroke-dasharray="1.5 2"/>' % S + line(4, 4, 20, 20, R, 1.8)
I["menu/comment_fill_color"] = rect(4, 5, 16, 14, fill="#000000", stroke=D, width=1.4, rx=1.5)
I["menu/comment_fill_color_none"] = rect(4, 5, 16, 14, fill=L, stroke=D, width=1.4, rx=1.5) + line(4, 19, 20, 5, R, 1.8)
I["menu/comment_opacity"] = rect(3, 3, 9, 9, fill=D, stroke="none") + rect(12, 12, 9, 9, fill=D, stroke="none") + rect(12, 3, 9, 9, fill=S, stroke="none") + rect(3, 12, 9, 9, fill=S, stroke="none") + rect(7, 7, 10, 10, fill=B, stroke=B, width=1) .replace('fill="%s"' % B, 'fill="%s" fill-opacity="0.6"' % B)
I["menu/comment_stroke_width"] = line(3, 6, 21, 6, D, 1) + line(3, 11, 21, 11, D, 2.2) + line(3, 17.5, 21, 17.5, D, 3.6)
I["menu/comment_dashpattern"] = line(3, 6, 21, 6, D, 2) + '<path d="M3 12H21" stroke="%s" stroke-width="2" stroke-dasharray="4 2"/><path d="M3 18H21" stroke="%s" stroke-width="2" stroke-dasharray="1.5 2"/>' % (D, D)
I["menu/comment_lineend"] = line_end(5) + line(3, 6, 21, 6, S, 1)
for k in range(10):
    I["menu/comment_lineend%d" % k] = line_end(k)
# ---- convert ----
for name, letter, color, to_pdf in [("docx2pdf", "W", B, True), ("rtf2pdf", "RTF", "#5e35b1", True), ("txt2pdf", "TXT", "#546e7a", True),
                                    ("pdf2docx", "W", B, False), ("pdf2rtf", "RTF", "#5e35b1", False), ("pdf2txt", "TXT", "#546e7a", False),
                                    ("pdf2xls", "X", G, False)]:
    if to_pdf:
        I["menu/convert_" + name] = page(2, 2, 11, 15, 3) + badge(letter, color, 7.5, 9, 9, 6) + page(11, 7, 11, 15, 3) + badge("PDF", R, 16.5, 14, 9, 6) + arrow(7, 19, 10, 19, O, 1.4, 2)
    else:
        I["menu/convert_" + name] = page(2, 2, 11, 15, 3) + badge("PDF", R, 7.5, 9, 9, 6) + page(11, 7, 11, 15, 3) + badge(letter, color, 16.5, 14, 9, 6) + arrow(7, 19, 10, 19, O, 1.4, 2)
def picture(x, y, w, h):
    return (rect(x, y, w, h, fill=L, width=1.2) + '<path d="M%g %gl%g %g %g %g %g %g" fill="%s" stroke="%s" stroke-width="1"/>'
            % (x + 1, y + h - 1, w * 0.35, -h * 0.45, w * 0.2, h * 0.25, w * 0.35, -h * 0.35, G, D) + circle(x + w * 0.7, y + h * 0.3, 1.2, Y, D, 0.8))
I["menu/convert_imgs2pdf"] = picture(2, 3, 11, 9) + page(11, 7, 11, 15, 3) + badge("PDF", R, 16.5, 14, 9, 6) + arrow(6, 15, 6, 20, O, 1.4, 2)
I["menu/convert_scans2pdf"] = rect(2, 8, 11, 5, fill=S) + line(3, 10.5, 12, 10.5, B, 1.2) + page(11, 7, 11, 15, 3) + badge("PDF", R, 16.5, 14, 9, 6) + arrow(6, 15, 6, 20, O, 1.4, 2)
I["menu/convert_pdf2imgs"] = page(2, 2, 11, 15, 3) + badge("PDF", R, 7.5, 9, 9, 6) + picture(11, 11, 11, 10)
I["menu/convert_pdf_extract_imgs"] = page(2, 2, 11, 15, 3) + picture(4, 6, 7, 6) + picture(13, 12, 9, 8) + arrow(9, 13, 13, 17, O, 1.4, 2)
# ---- edit ----
I["menu/edit_text_edit"] = '<rect x="3" y="4" width="18" height="16" fill="%s" stroke="%s" stroke-width="1.3" stroke-dasharray="2.5 1.5"/>' % (L, B) + text(11, 15.5, "T", 10, D, family="serif")
I["menu/edit_text_reconstruct"] = text(10, 14, "abc", 8, D) + '<path d="M17 13a5 5 0 1 1-1.5-3.5" stroke="%s" stroke-width="1.6"/><path d="M16 6v3.5h3.5" stroke="%s" stroke-width="1.6"/>' % (G, G) + lines(4, 12, [18], D)
I["menu/edit_header_text_edit"] = page() + rect(7, 5, 10, 3, fill=B, stroke=B, width=1) + lines(8, 16, [11, 14, 17], S)
I["menu/edit_footer_text_edit"] = page() + rect(7, 16.5, 10, 3, fill=B, stroke=B, width=1) + lines(8, 16, [7, 10, 13], S)
I["menu/edit_pagenr_text_edit"] = page() + lines(8, 16, [7, 10, 13], S) + text(12, 19.5, "1", 5.5, B)
I["menu/edit_watermark_text_edit"] = page() + text(12, 14.5, "W", 9, "#90a4ae", family="serif")
I["menu/debug_font_inspect"] = text(9, 16, "Aa", 10, D, family="serif") + magnifier(16, 15, 3.2, B)
I["menu/edit_image"] = picture(3, 4, 18, 16)
I["menu/edit_sign"] = '<path d="M3 17c2-5 4-9 5-8s-2 8 0 8 3-5 4-4 0 3 2 3 2-2 4-2" stroke="%s" stroke-width="1.6"/>' % B + line(3, 20.5, 21, 20.5, D, 1.2) + pen(13, 12, O)
I["menu/edit_split_merge"] = page(2, 2, 9, 12, 2.5) + page(13, 10, 9, 12, 2.5) + arrow(8, 17, 12, 17, O, 1.6, 2.4) + arrow(16, 7, 12, 7, O, 1.6, 2.4)
I["menu/edit_size_reduce"] = page(4, 2, 16, 20, 4) + arrow(12, 5, 12, 11, B, 1.8, 3) + arrow(12, 19, 12, 13, B, 1.8, 3)
I["menu/edit_toc_mark_headline"] = rect(3, 5, 14, 6, fill="#d2aaff", stroke="none") + text(10, 10, "Title", 5.5, D) + lines(3, 17, [15, 18], S) + pen(12, 22, O)
I["menu/edit_toc_remove_headline"] = rect(3, 5, 14, 6, fill="#d2aaff", stroke="none") + text(10, 10, "Title", 5.5, D) + '<path d="M12 20l5-5 4 4-3 3h-4z" fill="#f8bbd0" stroke="%s" stroke-width="1.1"/>' % D
I["menu/edit_toc_generate"] = page() + lines(8, 16, [7], B, 1.6) + lines(9, 16, [10.5, 13.5], D, 1.1) + lines(10, 16, [16.5], D, 1.1) + ''.join(circle(8, y, 0.6, D, D, 0.6) for y in (10.5, 13.5))
# ---- forms ----
for kind in ("pushbutton", "checkbox", "radiobutton", "listbox", "combobox", "textfield"):
    I["menu/forms_" + kind] = field(kind)
# The kind icons of the form-fields panel: the same fields, an unknown kind and a signature.
for kind in ("pushbutton", "checkbox", "radiobutton", "listbox", "combobox", "textfield"):
    I["sidemenu/acroform/" + kind] = field(kind)
I["sidemenu/acroform/unknown"] = rect(3, 8, 18, 8, fill=L) + text(12, 14.3, "?", 6, D)
I["sidemenu/acroform/signature"] = rect(3, 8, 18, 8, fill=L) + '<path d="M5.5 14c1.5-3 2.5-3 3 0s1.5 1 2.5-1 2 0 2.5 1 1.5 0 2.5-1" stroke="%s" stroke-width="1.2"/>' % B + line(5, 15.5, 19, 15.5, D, 0.8)
I["menu/forms_fields_export"] = rect(2, 4, 12, 5, fill="#ccddff", stroke=B) + rect(2, 12, 12, 5, fill="#ccddff", stroke=B) + arrow(14, 14, 22, 14, O, 1.8, 3)
I["menu/forms_fields_reset"] = rect(2, 4, 12, 5, fill="#ccddff", stroke=B) + rect(2, 12, 12, 5, fill="#ccddff", stroke=B) + '<path d="M21 16a4 4 0 1 1-1.2-3" stroke="%s" stroke-width="1.7"/><path d="M20.5 9.5v3.3h-3.3" stroke="%s" stroke-width="1.7"/>' % (G, G)
# ---- text format ----
I["textformat/bold"] = text(12, 18, "B", 16, D, "bold", family="serif")
I["textformat/italic"] = text(12, 18, "I", 16, D, "bold", family="serif", style="italic")
I["textformat/underline"] = text(12, 16, "U", 14, D, "bold", family="serif") + line(6, 20, 18, 20, D, 1.8)
I["textformat/strikeout"] = text(12, 18, "S", 16, D, "bold", family="serif") + line(4, 12.5, 20, 12.5, R, 1.8)
I["textformat/lowered"] = text(9, 15, "X", 12, D, "bold", family="serif") + text(18, 21, "2", 7, B)
I["textformat/raised"] = text(9, 19, "X", 12, D, "bold", family="serif") + text(18, 9, "2", 7, B)
# The text colour icon: pure red marks the part that shows the colour.
I["textformat/text_color"] = text(12, 16, "A", 15, D, "bold", family="serif") + rect(3, 18.5, 18, 3.5, fill="#ff0000", stroke="#ff0000", width=0.5)
I["textformat/text_opacity"] = text(12, 16, "A", 15, "#90a4ae", "bold", family="serif") + rect(3, 18.5, 4.5, 3.5, fill=D, stroke="none") + rect(7.5, 18.5, 4.5, 3.5, fill="#78909c", stroke="none") + rect(12, 18.5, 4.5, 3.5, fill="#b0bec5", stroke="none") + rect(16.5, 18.5, 4.5, 3.5, fill="#eceff1", stroke="none")
I["textformat/line_spacing"] = lines(10, 21, [5, 10, 15, 20], D, 1.5) + arrow(5, 12, 5, 3, B, 1.4, 2.2) + arrow(5, 12, 5, 21, B, 1.4, 2.2)
I["textformat/char_spacing"] = text(7, 13, "A", 9, D, family="serif") + text(17, 13, "B", 9, D, family="serif") + arrow(12, 18, 21, 18, B, 1.4, 2.2) + arrow(12, 18, 3, 18, B, 1.4, 2.2)
I["textformat/align_left"] = lines(3, 21, [5, 13], D, 1.7) + lines(3, 15, [9, 17], D, 1.7) + lines(3, 18, [21], D, 1.7)
I["textformat/align_center"] = lines(3, 21, [5, 13], D, 1.7) + lines(6, 18, [9, 17], D, 1.7) + lines(5, 19, [21], D, 1.7)
I["textformat/align_right"] = lines(3, 21, [5, 13], D, 1.7) + lines(9, 21, [9, 17], D, 1.7) + lines(6, 21, [21], D, 1.7)
I["textformat/align_justified"] = lines(3, 21, [5, 9, 13, 17], D, 1.7) + lines(3, 14, [21], D, 1.7)
I["textformat/align_top"] = rect(3, 3, 18, 18, fill=L, stroke=S) + lines(6, 18, [6, 9.5], D, 1.7)
I["textformat/align_vcenter"] = rect(3, 3, 18, 18, fill=L, stroke=S) + lines(6, 18, [10.5, 14], D, 1.7)
I["textformat/align_bottom"] = rect(3, 3, 18, 18, fill=L, stroke=S) + lines(6, 18, [14.5, 18], D, 1.7)
I["textformat/align_vertical"] = rect(3, 3, 18, 18, fill=L, stroke=S) + lines(8, 16, [12], D, 1.7) + arrow(12, 9, 12, 4, B, 1.4, 2) + arrow(12, 15, 12, 20, B, 1.4, 2)
# ---- notes ----
for kind in ("check", "circle", "comment", "cross", "crosshairs", "help", "insert", "key", "newparagraph", "note",
             "paragraph", "rightarrow", "rightpointer", "star", "uparrow", "upleftarrow"):
    I["text_annot/" + kind] = note_icon(kind)
# ---- sign templates ----
I["sign_edit/sign_from_image"] = picture(3, 4, 18, 16)
I["sign_edit/sign_from_text"] = text(12, 16, "Abc", 10, B, "normal", family="serif", style="italic") + line(3, 19, 21, 19, D, 1.2)
I["sign_edit/sign_from_vector"] = '<path d="M3 17c2-5 4-9 5-8s-2 8 0 8 3-5 4-4 0 3 2 3 2-2 4-2" stroke="%s" stroke-width="1.8"/>' % B + line(3, 20.5, 21, 20.5, D, 1.2)
# ---- quick access ----
I["quick/menu_action_color"] = rect(3, 3, 18, 18, fill="#000000", stroke=D, width=1.2, rx=2)
I["quick/menu_action_color_none"] = rect(3, 3, 18, 18, fill=L, stroke=D, width=1.2, rx=2) + line(3, 21, 21, 3, R, 1.8)
# ---- main menu ----
I["mainmenu/new"] = page() + circle(17, 17, 4.5, G, G, 1) + line(17, 14.5, 17, 19.5, L, 1.6) + line(14.5, 17, 19.5, 17, L, 1.6)
I["mainmenu/new_empty"] = page()
I["mainmenu/open"] = '<path d="M2 6h7l2 2h9v11H2z" fill="%s" stroke="%s" stroke-width="1.3"/><path d="M2 19l3-8h18l-3 8z" fill="#ffe082" stroke="%s" stroke-width="1.3"/>' % (O, D, D)
I["mainmenu/recently"] = page(3, 2, 13, 17, 3.5) + circle(16.5, 16.5, 5.5, L, B, 1.6) + '<path d="M16.5 13.5v3l2 1.5" stroke="%s" stroke-width="1.5"/>' % B
I["mainmenu/recent_document"] = page() + lines(8, 16, [9, 12, 15], S)
I["mainmenu/save"] = rect(3, 3, 18, 18, fill=B, stroke=D, rx=1.5) + rect(7, 3, 10, 6, fill=L, stroke=D, width=1.1) + rect(6, 13, 12, 8, fill=L, stroke=D, width=1.1)
I["mainmenu/save_as"] = rect(2, 2, 16, 16, fill=B, stroke=D, rx=1.5) + rect(6, 2, 8, 5, fill=L, stroke=D, width=1.1) + rect(5, 11, 10, 7, fill=L, stroke=D, width=1.1) + pen(13, 23, O)
I["mainmenu/pdf"] = page() + badge("PDF", R, 12, 12, 12, 7)
I["mainmenu/print"] = rect(6, 3, 12, 6, fill=L) + rect(2, 9, 20, 9, fill=S, rx=1.5) + rect(6, 14, 12, 7, fill=L) + lines(8, 16, [17, 19], D, 1)
I["mainmenu/close"] = page() + circle(16.5, 16.5, 5, R, R, 1) + line(14.5, 14.5, 18.5, 18.5, L, 1.6) + line(18.5, 14.5, 14.5, 18.5, L, 1.6)
I["mainmenu/settings"] = circle(12, 12, 3, L, D, 1.5) + '<path d="M12 2v3M12 19v3M2 12h3M19 12h3M4.9 4.9l2.1 2.1M17 17l2.1 2.1M4.9 19.1 7 17M17 7l2.1-2.1" stroke="%s" stroke-width="2.2"/>' % D + circle(12, 12, 6.5, "none", D, 1.6)
I["mainmenu/quit"] = '<path d="M14 4H4v16h10" stroke="%s" stroke-width="1.6"/>' % D + arrow(9, 12, 21, 12, R, 2, 4)
# ---- misc ----
I["misc/minus"] = line(5, 12, 19, 12, D, 2.2)
I["misc/plus"] = line(5, 12, 19, 12, G, 2.2) + line(12, 5, 12, 19, G, 2.2)
I["misc/browse"] = magnifier(10, 10, 5.5)
I["misc/delete"] = '<path d="M6 7h12l-1 14H7z" fill="%s" stroke="%s" stroke-width="1.3"/><path d="M4 7h16M9 7V4h6v3M10 10v8M14 10v8" stroke="%s" stroke-width="1.3"/>' % (S, D, D)
I["misc/edit"] = pen(5, 20, O) + line(4, 21.5, 20, 21.5, D, 1)
I["misc/dot"] = circle(12, 12, 4, B, B, 1)
I["titlebar/dark/close"] = line(6, 6, 18, 18, D, 1.8) + line(18, 6, 6, 18, D, 1.8)
I["landing/fold_u"] = '<path d="M6 15l6-6 6 6" stroke="%s" stroke-width="2"/>' % D

# PNG files the forms and style sheets name: (svg source body, pixel size).
PNG = {
    "landing/fold_l_24x24.png": ('<path d="M15 6l-6 6 6 6" stroke="%s" stroke-width="2"/>' % D, 24),
    "landing/fold_r_24x24.png": ('<path d="M9 6l6 6-6 6" stroke="%s" stroke-width="2"/>' % D, 24),
    "landing/dragdrop_files_48x48.png": (page(2, 2, 12, 16, 3) + page(6, 5, 12, 16, 3) + '<path d="M15 14l6 6-3 .5 2 3-1.5 1-2-3-2 2z" fill="%s" stroke="%s" stroke-width="1"/>' % (L, D), 48),
    "mainmenu/open_20x20.png": (I["mainmenu/open"], 20),
    "mainmenu/open_48x48.png": (I["mainmenu/open"], 48),
    "mainmenu/recently_48x48.png": (I["mainmenu/recently"], 48),
    "misc/help_48x48.png": (I["misc/help"], 48),
    "ui/menu_check.png": ('<path d="M5 12l5 5 9-10" stroke="%s" stroke-width="2.4"/>' % D, 16),
    "ui/menu_check_off.png": (rect(5, 5, 14, 14, fill="none", stroke=S, width=1.4), 16),
}
# Backgrounds of the landing page's title, first steps and copyright panes (width, height, colours).
BACKGROUNDS = {
    "landing/quillmark_v2/bg_title.png": (550, 85, "#1d4e7a", "#fbe9c8"),
    "landing/quillmark_v2/bg_firststeps.png": (550, 360, "#ffffff", "#eef5fc"),
    "landing/quillmark_v2/bg_copyright.png": (550, 31, "#dfe9f3", "#c9daea"),
}

# ---- the image editor and the new-document-from-images dialog ----
def scanner():
    return (rect(2, 11, 20, 8, fill=S, rx=1.5) + rect(2, 8, 20, 3, fill=L, rx=1) + line(4, 15, 20, 15, B, 1.6)
            + circle(18.5, 17.2, 0.6, G, G, 0.8))
I["img_edit/color_mode"] = ''.join('<circle cx="%g" cy="%g" r="5.2" fill="%s" fill-opacity="0.75" stroke="%s" stroke-width="1"/>' % (x, y, c, D)
                                   for x, y, c in [(9, 9.5, R), (15, 9.5, G), (12, 14.8, B)])
I["img_edit/size_cutout"] = (picture(7, 7, 11, 10) + '<path d="M6 2v16h16" stroke="%s" stroke-width="1.8"/>'
                             '<path d="M2 6h16v16" stroke="%s" stroke-width="1.8"/>' % (D, D))
I["img_edit/filter_brightness_contrast"] = (circle(12, 12, 5.5, L, D, 1.3) + '<path d="M12 6.5a5.5 5.5 0 0 1 0 11z" fill="%s" stroke="none"/>' % D
                                            + ''.join(line(12 + 8 * c, 12 + 8 * s_, 12 + 10 * c, 12 + 10 * s_, O, 1.5)
                                                      for c, s_ in [(1, 0), (-1, 0), (0, 1), (0, -1), (0.7, 0.7), (-0.7, 0.7), (0.7, -0.7), (-0.7, -0.7)]))
I["img_edit/filter_hue_saturation_brightness"] = (
    '<path d="M12 12L12 3A9 9 0 0 1 19.8 16.5z" fill="%s" stroke="none"/>'
    '<path d="M12 12L19.8 16.5A9 9 0 0 1 4.2 16.5z" fill="%s" stroke="none"/>'
    '<path d="M12 12L4.2 16.5A9 9 0 0 1 12 3z" fill="%s" stroke="none"/>' % (R, G, B) + circle(12, 12, 9, "none", D, 1.3)
    + circle(12, 12, 3, L, D, 1))
I["img_edit/filter_invert"] = (rect(4, 4, 16, 16, fill=L, width=1.3) + '<path d="M4 20L20 4v16z" fill="%s" stroke="none"/>' % D
                               + circle(9, 9, 2.2, D, D, 0.8) + circle(15.5, 15.5, 2.2, L, L, 0.8))
I["img_edit/image_apply_changes"] = picture(2, 3, 15, 12) + circle(17, 17, 5.5, L, G, 1.4) + '<path d="M14.2 17.2l2 2 3.6-4" stroke="%s" stroke-width="1.8"/>' % G
I["img_edit/image_discard_changes"] = picture(2, 3, 15, 12) + circle(17, 17, 5.5, L, R, 1.4) + line(15, 15, 19, 19, R, 1.8) + line(19, 15, 15, 19, R, 1.8)
PNG.update({
    "menu/edit_image_24x24.png": (picture(2, 4, 15, 12) + pen(11, 22, O), 24),
    "misc/scan_24x24.png": (scanner(), 24),
    "misc/delete_24x24.png": (I["misc/delete"], 24),
    "misc/browse_24x24.png": ('<path d="M2.5 6.5h6l2 2h9v11h-17z" fill="%s" stroke="%s" stroke-width="1.3"/>' % (Y, D) + magnifier(15, 14, 3.2), 24),
})

def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "resources", "img")
    for name, body in I.items():
        path = os.path.join(out, name + ".svg")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(svg(body))
    pngdir = os.path.join(out, "_png_sources")
    os.makedirs(pngdir, exist_ok=True)
    with open(os.path.join(pngdir, "list.txt"), "w") as listing:
        for name, (body, size) in PNG.items():
            src = os.path.join(pngdir, name.replace("/", "__") + ".svg")
            with open(src, "w") as f:
                f.write(svg(body, size))
            os.makedirs(os.path.dirname(os.path.join(out, name)), exist_ok=True)
            listing.write("%s %s %d %d\n" % (src, os.path.join(out, name), size, size))
        for name, (w, h, c1, c2) in BACKGROUNDS.items():
            src = os.path.join(pngdir, name.replace("/", "__") + ".svg")
            with open(src, "w") as f:
                f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d"><defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
                        '<stop offset="0" stop-color="%s"/><stop offset="0.55" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient></defs>'
                        '<rect width="%d" height="%d" fill="url(#g)"/></svg>\n' % (w, h, c1, c1, c2, w, h))
            os.makedirs(os.path.dirname(os.path.join(out, name)), exist_ok=True)
            listing.write("%s %s %d %d\n" % (src, os.path.join(out, name), w, h))
    print("%d svg icons, %d png files listed" % (len(I), len(PNG) + len(BACKGROUNDS)))

if __name__ == "__main__":
    main()
