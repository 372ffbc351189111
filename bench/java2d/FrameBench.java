// The typical 240 x 320 game frame of the raster benchmark drawn with the desktop Java 2D
// library on a TYPE_INT_ARGB BufferedImage, the way a Java host draws it in software mode.
// The pictures, positions and colours are the same functions as in bench/raster_bench.cpp.
//
//   java bench/java2d/FrameBench.java [SECONDS]
//
// Warms up for SECONDS (default 3), then measures for SECONDS and prints one line per figure:
// "frame_ns N", "fill_ns N", "sprite_ns N", "line_ns N": the median over batches of the
// drawing thread's CPU nanoseconds per operation (CPU time, so that other work on a busy
// machine does not count; the C++ side measures the same way).
import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.Shape;
import java.awt.image.BufferedImage;
import java.lang.management.ManagementFactory;
import java.lang.management.ThreadMXBean;
import java.util.Arrays;

public class FrameBench {
    static final int W = 240, H = 320;

    // Tiles 0..7 are opaque ground; tiles 8..15 are decorations: an opaque diamond with a
    // half-transparent rim on a transparent background.
    static int tilePixel(int t, int i, int j) {
        int distance = (i < 8 ? 7 - i : i - 8) + (j < 8 ? 7 - j : j - 8);
        int a = t < 8 ? 0xFF : (distance < 7 + t % 3 ? 0xFF : (distance == 7 + t % 3 ? 0x80 : 0x00));
        int r = (t * 29 + i * 7) & 0xFF, g = (t * 53 + j * 5) & 0xFF, b = (i * j + t * 11) & 0xFF;
        return (a << 24) | (r << 16) | (g << 8) | b;
    }

    static int spritePixel(int s, int i, int j) {
        double dx = i - 11.5, dy = j - 11.5, d2 = dx * dx + dy * dy;
        int a = d2 > 121 ? 0x00 : (d2 > 100 ? 0x80 : 0xFF);
        int r = (s * 40 + i * 9) & 0xFF, g = (s * 70 + j * 9) & 0xFF, b = (i + j + s * 30) & 0xFF;
        return (a << 24) | (r << 16) | (g << 8) | b;
    }

    // A glyph sheet of 16 x 8 cells of 8 x 12: set bits form a blocky pattern per character.
    static boolean glyphBit(int c, int i, int j) {
        return i > 0 && i < 7 && j > 1 && j < 11 && (((c * 31 + i * 7 + j * 3) >> 2) & 1) == 1;
    }

    static BufferedImage image(int w, int h, int[] pixels) {
        BufferedImage img = new BufferedImage(w, h, BufferedImage.TYPE_INT_ARGB);
        img.setRGB(0, 0, w, h, pixels, 0, w);
        return img;
    }

    static BufferedImage tileset() {
        int[] p = new int[128 * 32];
        for (int t = 0; t < 16; t++)
            for (int j = 0; j < 16; j++)
                for (int i = 0; i < 16; i++)
                    p[((t / 8) * 16 + j) * 128 + (t % 8) * 16 + i] = tilePixel(t, i, j);
        return image(128, 32, p);
    }

    static BufferedImage sprite(int s) {
        int[] p = new int[24 * 24];
        for (int j = 0; j < 24; j++)
            for (int i = 0; i < 24; i++)
                p[j * 24 + i] = spritePixel(s, i, j);
        return image(24, 24, p);
    }

    static BufferedImage sheet(int rgb) {
        int[] p = new int[128 * 96];
        for (int c = 0; c < 128; c++)
            for (int j = 0; j < 12; j++)
                for (int i = 0; i < 8; i++)
                    p[((c / 16) * 12 + j) * 128 + (c % 16) * 8 + i] =
                            glyphBit(c, i, j) ? (0xFF000000 | rgb) : 0;
        return image(128, 96, p);
    }

    static final BufferedImage TILES = tileset();
    static final BufferedImage[] SPRITES = {sprite(0), sprite(1), sprite(2), sprite(3)};
    static final int[] TEXT_COLOURS = {0xFFFFFF, 0xFFFF00, 0x00FF00};
    static final BufferedImage[] SHEETS = {sheet(TEXT_COLOURS[0]), sheet(TEXT_COLOURS[1]),
                                           sheet(TEXT_COLOURS[2])};
    static final String[] TEXTS = {"SCORE 0012345", "LIVES 3", "LEVEL 07 - CAVES", "PAUSE"};

    static void drawString(Graphics2D g, BufferedImage sheet, String s, int x, int y) {
        for (int k = 0; k < s.length(); k++) {
            int c = s.charAt(k) & 0x7F;
            Shape old = g.getClip();
            g.clipRect(x, y, 8, 12);
            g.drawImage(sheet, x - (c % 16) * 8, y - (c / 16) * 12, null);
            g.setClip(old);
            x += 8;
        }
    }

    static void frame(Graphics2D g) {
        g.setColor(new Color(0x203040));
        g.fillRect(0, 0, W, H);
        for (int row = 0; row < 20; row++)
            for (int col = 0; col < 15; col++) {
                int t = (row * 7 + col * 3) % 16;
                int sx = (t % 8) * 16, sy = (t / 8) * 16, x = col * 16, y = row * 16;
                g.drawImage(TILES, x, y, x + 16, y + 16, sx, sy, sx + 16, sy + 16, null);
            }
        for (int k = 0; k < 40; k++)
            g.drawImage(SPRITES[k % 4], (k * 37) % 216, (k * 53) % 296, null);
        for (int k = 0; k < 20; k++) {
            g.setColor(new Color((k * 0x1F2F3F) & 0xFFFFFF));
            g.fillRect((k * 23) % 200, (k * 31) % 300, 40, 20);
        }
        for (int k = 0; k < 30; k++) {
            g.setColor(new Color((k * 0x3F2F1F) & 0xFFFFFF));
            g.drawLine((k * 17) % 240, (k * 29) % 320, (k * 71 + 50) % 240, (k * 43 + 90) % 320);
        }
        for (int k = 0; k < 10; k++) {
            g.setColor(new Color((k * 0x102030 + 0x808080) & 0xFFFFFF));
            g.fillArc((k * 41) % 220, (k * 59) % 300, 20, 20, 0, 360);
        }
        for (int k = 0; k < 10; k++) {
            int x = (k * 47) % 216, y = (k * 61) % 296;
            g.drawImage(SPRITES[k % 4], x + 24, y, x, y + 24, 0, 0, 24, 24, null);
        }
        for (int k = 0; k < 20; k++)
            drawString(g, SHEETS[k % 3], TEXTS[k % 4], (k * 7) % 120, 4 + k * 15);
    }

    interface Op {
        void run(Graphics2D g);
    }

    static final ThreadMXBean THREADS = ManagementFactory.getThreadMXBean();

    static long cpuNanos() {
        return THREADS.getCurrentThreadCpuTime();
    }

    static long measure(Graphics2D g, Op op, double seconds) {
        long[] batches = new long[41];
        int n = 0;
        long perBatch = 1;
        long end = System.nanoTime() + (long) (seconds * 1e9);
        // Batches of a size that takes about 5 ms each.
        while (true) {
            long t0 = cpuNanos();
            for (long k = 0; k < perBatch; k++) op.run(g);
            long t = cpuNanos() - t0;
            if (t > 5_000_000) break;
            perBatch *= 2;
        }
        while (n < batches.length && System.nanoTime() < end) {
            long t0 = cpuNanos();
            for (long k = 0; k < perBatch; k++) op.run(g);
            batches[n++] = (cpuNanos() - t0) / perBatch;
        }
        long[] done = Arrays.copyOf(batches, n);
        Arrays.sort(done);
        return done[n / 2];
    }

    public static void main(String[] args) {
        double seconds = args.length > 0 ? Double.parseDouble(args[0]) : 3;
        BufferedImage screen = new BufferedImage(W, H, BufferedImage.TYPE_INT_ARGB);
        Graphics2D g = screen.createGraphics();
        Op frame = FrameBench::frame;
        Op fill = gg -> gg.fillRect(0, 0, W, H);
        Op spriteBlit = gg -> gg.drawImage(SPRITES[1], 100, 100, null);
        Op line = gg -> gg.drawLine(10, 20, 200, 150);
        g.setColor(new Color(0x123456));
        long warmEnd = System.nanoTime() + (long) (seconds * 1e9);
        while (System.nanoTime() < warmEnd) {
            frame.run(g);
            fill.run(g);
            spriteBlit.run(g);
            line.run(g);
        }
        System.out.println("frame_ns " + measure(g, frame, seconds));
        g.setColor(new Color(0x123456));
        System.out.println("fill_ns " + measure(g, fill, seconds / 3));
        System.out.println("sprite_ns " + measure(g, spriteBlit, seconds / 3));
        System.out.println("line_ns " + measure(g, line, seconds / 3));
    }
}
