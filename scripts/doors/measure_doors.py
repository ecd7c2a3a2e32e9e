"""Writes hostile drawings and measures kandilor-cli on each.

Usage: measure_doors.py KANDILOR_CLI [--keep DIR]
Prints one row per input: exit code, wall seconds, peak resident memory and
the first line the program said about it (status line or standard error).
"""
import gzip
import os
import subprocess
import sys
import tempfile
import time

SVG_HEAD = ('<svg xmlns="http://www.w3.org/2000/svg" width="1000mm" height="1000mm" '
            'viewBox="0 0 1000 1000">\n')
SVG_TAIL = '</svg>\n'
MB = 1024 * 1024


def svg(body):
    return (SVG_HEAD + body + SVG_TAIL).encode()


def write(folder, name, data):
    path = os.path.join(folder, name)
    with open(path, 'wb') as f:
        f.write(data)
    return path


def wild_cubics(count):
    return svg(''.join(
        f'<path d="M {i % 900} 10 C 9e8 9e8 -9e8 9e8 {i % 900 + 10} 10"/>\n'
        for i in range(count)))


def make_inputs(folder):
    demo = open('tests/fixtures/demo-sign.svg', 'rb').read()
    inputs = []

    def add(name, data, args=(), file_name=None):
        path = write(folder, file_name or name, data) if data is not None else None
        inputs.append((name, path, list(args)))

    add('preview over its own drawing', demo, ['--preview', '{path}'], 'victim.svg')
    add('four letters, three unreadable', svg(
        '<path d="M10 10 H210 V210 H10 Z"/>'
        '<path transform="scale(1e300)" d="M260 10 H460 V210 H260 Z"/>'
        '<path d="M510 10 H710 V210 H510 Z q"/>'
        '<path transform="rotate(45) garbage" d="M760 10 H960 V210 H760 Z"/>'))
    add('text with a character without glyph', svg(
        '<text x="10" y="500" font-size="200">ÇORBA中</text>'))
    add('text of 20000 characters', svg(
        '<text x="10" y="500">' + 'A' * 20000 + '</text>'))
    add('undefined entity', svg('<text x="10" y="500">&foo;</text>'))
    laughs = ''.join(
        f'<!ENTITY lol{i} "{("&lol%d;" % (i - 1)) * 10}">' for i in range(1, 10))
    add('billion laughs', (
        '<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY lol0 "lol">' + laughs + ']>'
        + SVG_HEAD + '<text x="1" y="50">&lol9;</text>' + SVG_TAIL).encode())
    add('1000 cubics 9e8 mm wide', wild_cubics(1000))
    add('10000 cubics 9e8 mm wide', wild_cubics(10000))
    add('40000 texts of one dot', svg('<text x="10" y="10">.</text>\n' * 40000))
    add('190000 texts of one dot', svg('<text x="10" y="10">.</text>\n' * 190000))
    add('text with a 63 MB id', svg(
        '<text id="' + 'i' * (63 * MB) + '" x="10" y="500">A</text>'))
    add('64 MB of line segments', svg(
        '<path d="M0 0' + ' l1 1' * ((64 * MB - 300) // 5) + '"/>')[:64 * MB])
    add('nesting 200000 groups deep', svg('<g>' * 200000 + '</g>' * 200000))
    copies = ''.join(
        f'<g id="u{level}">' + f'<use href="#u{level - 1}"/>' * 10 + '</g>' for level in range(1, 11))
    add('use copies of copies (10^10 paths)', svg(
        '<defs><path id="u0" d="M0 0 H1 V1 Z"/>' + copies + '</defs><use href="#u10"/>'))
    doubling = ''.join(
        f'<g id="L{k}"><use href="#L{k - 1}"/><use href="#L{k - 1}"/></g>' for k in range(1, 21))
    add('use copies of 300000 ignored children', svg(
        '<defs><g id="L0"><rect width="1" height="1"/>' + '<desc/>' * 300000 + '</g>'
        + doubling + '</defs><use href="#L20"/>'))
    add('use copies of a 900 KB style', svg(
        '<defs><g id="L0"><path style="' + 'fill:red;' * 100000 + '" d="M0 0h1v1z"/></g>'
        + doubling + '</defs><use href="#L20"/>'))
    add('200000 sheet rules on 200000 shapes', svg(
        '<style>' + ''.join(f'.a.b{i}{{display:none}}' for i in range(200000)) + '</style>'
        + '<rect class="a" width="1" height="1"/>' * 200000))
    add('10000 font families in one text', svg(
        '<rect width="5" height="5"/><text x="10" y="60">'
        + ''.join(f'<tspan font-family="Yok{i}">A</tspan>' for i in range(10000)) + '</text>'))
    add('model file of 3000000 empty shapes', (
        'kandilor-drawing-model 1\nmodel 1 0\ndocument "m" 3 3000000\n'
        + 'shape 3 "" 0 0 0 0\n' * 3000000 + 'end\n').encode(), file_name='many.model')
    add('arc with radius 1e21', svg(
        '<path d="M 100 500 A 1e21 1e21 0 0 1 900 500 L 900 900 L 100 900 Z"/>'))
    add('SVG named .svg.bak', demo, file_name='demo.svg.bak')
    add('compressed .svgz', gzip.compress(demo, mtime=0), file_name='demo.svgz')
    add('gzip bomb (1 GB of spaces)', None)
    bomb = os.path.join(folder, 'bomb.svgz')
    with gzip.open(bomb, 'wb', compresslevel=9) as f:
        f.write(SVG_HEAD.encode())
        chunk = b' ' * MB
        for _ in range(1024):
            f.write(chunk)
        f.write(SVG_TAIL.encode())
    inputs[-1] = ('gzip bomb (1 GB of spaces)', bomb, [])
    inputs.append(('/dev/zero', '/dev/zero', []))
    inputs.append(('/dev/urandom', '/dev/urandom', []))
    fifo = os.path.join(folder, 'pipe.svg')
    os.mkfifo(fifo)
    inputs.append(('a named pipe', fifo, []))
    inputs.append(('a folder', folder, []))
    add('random bytes', os.urandom(4096), file_name='noise.svg')
    return inputs


folder_prefix = ''


def measure(cli, name, path, args):
    args = [a.replace('{path}', path) for a in args]
    command = ['/usr/bin/time', '-f', '%M', cli] + ([path] if path else []) + args
    start = time.monotonic()
    try:
        done = subprocess.run(command, capture_output=True, timeout=60)
        seconds = time.monotonic() - start
        code = done.returncode
        err = done.stderr.decode(errors='replace').strip().splitlines()
        peak_kb = int(err[-1]) if err and err[-1].isdigit() else 0
        err = [line for line in err[:-1]
               if line and not line.startswith('Command exited with non-zero status')]
        out = done.stdout.decode(errors='replace').splitlines()
        status = out[3] if len(out) > 3 else ''
        # What the user learns first: the status line after a failed read,
        # the first unread part or the status after a good one.
        said = (status or (err[0] if err else '')) if code != 0 else (
            err[0] if err else status)
        said = said.replace(folder_prefix, '')
    except subprocess.TimeoutExpired:
        seconds, code, peak_kb, said = 60.0, 'timeout', 0, 'did not end within 60 s'
    return f'{name:38} {str(code):>4} {seconds:7.2f} s {peak_kb / 1024:8.1f} MB  {said[:110]}'


def main():
    cli = os.path.abspath(sys.argv[1])
    keep = sys.argv[sys.argv.index('--keep') + 1] if '--keep' in sys.argv else None
    folder = keep or tempfile.mkdtemp(prefix='kandilor-doors-')
    os.makedirs(folder, exist_ok=True)
    global folder_prefix
    folder_prefix = folder.rstrip('/') + '/'
    try:
        print(f'{"input":38} {"exit":>4} {"time":>9} {"peak":>11}  said')
        for name, path, args in make_inputs(folder):
            print(measure(cli, name, path, args), flush=True)
    finally:
        if not keep:
            subprocess.run(['rm', '-rf', folder])


if __name__ == '__main__':
    main()
