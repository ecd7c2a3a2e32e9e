"""Reads every SVG drawing under a folder through kandilor-cli --json.

Usage: measure_openclipart.py KANDILOR_CLI FOLDER [MAX_FILES]
Prints the counts of drawings read with at least one shape and of failures
by message, the parts most often left out, drawings that hold visible
shapes yet read as empty, and the slowest drawings.
"""
import collections
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import time

SHAPE = re.compile(rb'<(?:\w+:)?(path|rect|circle|ellipse|polygon|polyline|line|text)\b')


def read(cli, path):
    start = time.monotonic()
    try:
        done = subprocess.run([cli, path, '--json'], capture_output=True, timeout=60)
    except subprocess.TimeoutExpired:
        return path, 'timeout', 60.0, None
    seconds = time.monotonic() - start
    try:
        result = json.loads(done.stdout)
    except ValueError:
        return path, f'exit {done.returncode}, no JSON: {done.stderr[:200]!r}', seconds, None
    return path, done.returncode, seconds, result


def main():
    cli = os.path.abspath(sys.argv[1])
    folder = sys.argv[2]
    limit = int(sys.argv[3]) if len(sys.argv) > 3 else None
    files = sorted(os.path.join(root, name) for root, _, names in os.walk(folder)
                   for name in names if name.endswith('.svg'))[:limit]
    outcomes = collections.Counter()
    failures = collections.Counter()
    left_out = collections.Counter()
    suspicious = []
    times = []
    crashes = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for path, code, seconds, result in pool.map(lambda f: read(cli, f), files):
            times.append((seconds, path))
            if result is None:
                crashes.append((path, code))
                continue
            shapes = len(result['drawing']['shapes'])
            for part in result['drawing']['skippedElements']:
                reason = re.sub(r'#.*|“.*|\d+', '…', part['reason'])
                left_out[f"{part['element']}: {reason}"] += 1
            if code == 0 and shapes > 0:
                outcomes['read, at least one shape'] += 1
                continue
            outcomes['read failed'] += 1
            status = re.sub(r'^SVG dosyası okunamadı: [^:]*: |satır \d+', '', result['status'])
            failures[status[:100]] += 1
            if ('vektör yolu bulunamadı' in result['status']
                    or 'ölçülecek harfleri veya yolları seçin' in result['status']):
                with open(path, 'rb') as f:
                    if SHAPE.search(f.read()):
                        suspicious.append(path)
    print(f'{len(files)} drawings')
    for outcome, count in outcomes.most_common():
        print(f'  {count:6}  {outcome}')
    print(f'  {len(crashes):6}  crashed, hung or printed no JSON')
    for path, why in crashes[:20]:
        print(f'          {path}: {why}')
    print('failures by message:')
    for message, count in failures.most_common(15):
        print(f'  {count:6}  {message}')
    print('parts left out, by element and reason:')
    for reason, count in left_out.most_common(15):
        print(f'  {count:6}  {reason}')
    print(f'{len(suspicious)} read as empty although they hold shape elements'
          ' (hidden, clipped away or unreadable; look at these):')
    for path in suspicious[:20]:
        print(f'          {path}')
    times.sort(reverse=True)
    print(f'time: total {sum(t for t, _ in times):.0f} s, median '
          f'{times[len(times) // 2][0] * 1000:.0f} ms; slowest:')
    for seconds, path in times[:8]:
        print(f'  {seconds:7.2f} s  {path}')


if __name__ == '__main__':
    main()
